# find_package(Abrivo 2.0 REQUIRED) gives the imported target Abrivo::abrivo:
# libabrivo.so.2 and the include directory of <abrivo/abrivo.h>.
include("${CMAKE_CURRENT_LIST_DIR}/AbrivoTargets.cmake")
