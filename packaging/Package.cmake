# The Debian packages: `cpack -G DEB` in a build directory writes one package
# per install component, named <package>_<version>_<arch>.deb:
#   abrivo         the window, abrivo-cli, the desktop entry, the icons and
#                  the manual pages (component "programs");
#   libabrivo2     the shared library libabrivo.so.2 (component "library");
#   libabrivo-dev  the public header, the CMake package, the pkg-config file
#                  and the libabrivo.so link (component "development");
#   python3-abrivo the Python module, when it is built.
# Each also carries /usr/share/doc/<package>/copyright and changelog.gz.
# The programs link the engine statically and need no libabrivo2. A further
# package is one more component in CPACK_COMPONENTS_ALL with a name below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME abrivo)
set(CPACK_PACKAGE_VENDOR "Abrivo developers")
set(CPACK_PACKAGE_CONTACT "Abrivo developers <abrivo@example.org>")
# The first line of the package's description is the project's DESCRIPTION.
set(CPACK_PACKAGE_DESCRIPTION
"Abrivo picks the best sentences of a news article in Chinese or English and
keeps them in article order within a chosen length of 200 to 500 characters.
It reports the article's keywords and the sizes of article and summary.

The package holds the Qt window, abrivo, and the command-line front end,
abrivo-cli, which summarises files, standard input or JSON Lines batches
with the same engine and reads UTF-8, GBK or GB18030.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
list(APPEND CPACK_COMPONENTS_ALL programs library development)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME abrivo)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libabrivo${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libabrivo-dev)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Each package's description: the summary line is the project's
# DESCRIPTION, then the text below.
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(library_text
"libabrivo gives a C++ program the same summaries in one call of
abrivo::summarise on UTF-8 text, with the keywords, the term and sentence
tables, progress reports and cancellation.")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "${library_text}

The package holds the shared library libabrivo.so.${PROJECT_VERSION_MAJOR}.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "${library_text}

The package holds what building against it needs: the header
<abrivo/abrivo.h>, the CMake package Abrivo (target Abrivo::abrivo) and the
pkg-config file abrivo.pc.")
# The development files need the library of exactly their version.
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The library package gets a shlibs file, so that packages built against it
# depend on libabrivo2 of at least this version, and activates dpkg's ldconfig
# trigger, as Debian's libraries do. (CPack's own shlibs option applies to
# every package and would also list the Python module, which has no SONAME.)
set(shlibs_file ${CMAKE_CURRENT_BINARY_DIR}/packaging/library/shlibs)
file(CONFIGURE OUTPUT ${shlibs_file}
  CONTENT "libabrivo ${PROJECT_VERSION_MAJOR} libabrivo${PROJECT_VERSION_MAJOR} (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
  ${shlibs_file} ${CMAKE_CURRENT_LIST_DIR}/library/triggers)
# CPack 3.25 also writes a postinst and a postrm that call ldconfig for any
# library in /usr/lib. The trigger does that work, and a postrm would keep a
# removed libabrivo2 in state "rc" until it is purged, so the script below
# takes the two out of the built package.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/without-ldconfig-scripts.cmake)
set(CPACK_ABRIVO_LIBRARY_PACKAGE libabrivo${PROJECT_VERSION_MAJOR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps turns the libraries the programs link into Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Users who lack a font that covers Chinese see empty boxes in its place.
# Any of these common CJK fonts will do; without one, apt installs Noto CJK,
# the font of Debian's Chinese desktops, whose Song-style face (Noto Serif
# CJK SC) is one the summary box asks for.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS
  "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei | fonts-arphic-uming")

# python3-abrivo: the Python module (component "python3-abrivo", python/),
# when it is built.
if(TARGET abrivo_python)
  list(APPEND CPACK_COMPONENTS_ALL python3-abrivo)
  set(CPACK_DEBIAN_PYTHON3-ABRIVO_PACKAGE_NAME python3-abrivo)
  set(CPACK_DEBIAN_PYTHON3-ABRIVO_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON3-ABRIVO_DESCRIPTION
"This package holds the Python 3 module abrivo, which summarises with the
engine of Abrivo: abrivo.summarise for one article, abrivo.summarise_many
for a stream of records on worker threads. It releases the GIL while the
engine runs.")
  # Bytecode that Python wrote beside the module goes with it.
  set(CPACK_DEBIAN_PYTHON3-ABRIVO_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/python3-abrivo/prerm)
  # The module is built for one version of the interpreter; dpkg-shlibdeps
  # adds the C and C++ libraries.
  math(EXPR next_minor "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON3-ABRIVO_PACKAGE_DEPENDS
    "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), python3 (<< ${Python_VERSION_MAJOR}.${next_minor})")
endif()

# Files compressed with gzip -9n as Debian keeps them (no name or time stamp
# in the archive), when configuring, so that installing a component finds
# them whichever targets were built.
find_program(ABRIVO_GZIP gzip REQUIRED)
function(abrivo_gzip source output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND ${ABRIVO_GZIP} -9 -n -c ${source} OUTPUT_FILE ${output}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Every package's /usr/share/doc/<package>: the copyright file, in Debian's
# machine-readable format, and the changelog. Installed with a component
# only (cpack, cmake --install --component), not by a plain cmake --install.
include(GNUInstallDirs)
abrivo_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# The window's manual page, beside abrivo-cli's.
if(TARGET abrivo)
  abrivo_gzip(${CMAKE_CURRENT_LIST_DIR}/abrivo.1 ${CMAKE_CURRENT_BINARY_DIR}/abrivo.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/abrivo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT programs)
endif()

include(CPack)
