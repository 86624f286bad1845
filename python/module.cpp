// abrivo._abrivo: the Python binding of abrivo::summarise. It checks and
// converts the arguments, releases the GIL while the engine runs and turns
// the results into Python objects. What the command line shares comes from
// the front-end core (frontend/): the record rules, the in-order runner that
// summarise_many's worker threads take records from, and the shape of a
// result, which PyValues builds as dicts.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <abrivo/abrivo.h>

#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/InOrderRunner.h"
#include "frontend/Record.h"
#include "frontend/SummaryJson.h"

namespace py = pybind11;

namespace {

// Exception types of the module; created once, never freed.
PyObject* invalidTextType = nullptr;
PyObject* cancelledType = nullptr;

std::string typeName(py::handle object) {
  return Py_TYPE(object.ptr())->tp_name;
}

[[noreturn]] void typeError(const std::string& name, const std::string& expected,
                            py::handle object) {
  throw py::type_error(name + " must be " + expected + ", not " + typeName(object));
}

// The UTF-8 bytes of a str. A lone surrogate, which UTF-8 cannot encode,
// stays in as the bytes "surrogatepass" gives, so that the engine reports
// it as InvalidText with its byte offset.
std::string utf8Of(py::handle text) {
  Py_ssize_t size = 0;
  if (const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size)) return {data, size_t(size)};
  PyErr_Clear();
  const auto bytes = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogatepass"));
  if (!bytes) throw py::error_already_set();
  return {PyBytes_AS_STRING(bytes.ptr()), size_t(PyBytes_GET_SIZE(bytes.ptr()))};
}

// A text argument: str, or bytes holding UTF-8.
std::string textArgument(py::handle object, const char* name) {
  if (PyUnicode_Check(object.ptr())) return utf8Of(object);
  if (PyBytes_Check(object.ptr()))
    return {PyBytes_AS_STRING(object.ptr()), size_t(PyBytes_GET_SIZE(object.ptr()))};
  typeError(name, "str or bytes", object);
}

bool isInt(py::handle object) {
  return PyLong_Check(object.ptr()) && !PyBool_Check(object.ptr());
}

bool isNumber(py::handle object) {
  return isInt(object) || PyFloat_Check(object.ptr());
}

// An int as a C int; nullopt when it is beyond the range of one.
std::optional<int> intValue(py::handle object) {
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(object.ptr(), &overflow);
  if (overflow != 0 || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// A count of chars or sentences; abrivo::summarise checks that it is at
// least 1.
int countArgument(py::handle object, const char* name) {
  if (!isInt(object)) typeError(name, "an int or None", object);
  const std::optional<int> value = intValue(object);
  if (!value)
    throw py::value_error(std::string(name) + " must be from 1 to " + std::to_string(INT_MAX));
  return *value;
}

// The length arguments of summarise into a request. Ranges are checked by
// abrivo::summarise, which throws std::invalid_argument (ValueError).
void setLength(abrivo::Request& request, py::handle length, py::handle chars, py::handle sentences,
               py::handle ratio) {
  if (!isInt(length)) typeError("length", "an int", length);
  request.length = intValue(length).value_or(INT_MAX);  // out of range either way
  if (!chars.is_none()) request.chars = countArgument(chars, "chars");
  if (!sentences.is_none()) request.sentences = countArgument(sentences, "sentences");
  if (!ratio.is_none()) {
    if (!isNumber(ratio)) typeError("ratio", "a number or None", ratio);
    request.ratio = PyFloat_AsDouble(ratio.ptr());
    if (PyErr_Occurred()) {  // an int too large for a float: out of range like any other
      PyErr_Clear();
      request.ratio = HUGE_VAL;
    }
  }
}

abrivo::Method methodArgument(py::handle method) {
  if (!PyUnicode_Check(method.ptr())) typeError("method", "a str", method);
  const std::optional<abrivo::Method> m = abrivo::frontend::methodNamed(utf8Of(method));
  if (!m)
    throw py::value_error("method must be \"classic\" or \"news\", not " +
                          std::string(py::repr(method)));
  return *m;
}

// ---------------------------------------------------------------- results

py::object languageOf(const abrivo::Summary& summary) {
  if (!summary.language) return py::none();
  return py::str(*summary.language == abrivo::Language::Chinese ? "zh" : "en");
}

// A new reference from the C API; null (out of memory) raises.
template <typename T>
T checked(PyObject* object) {
  if (!object) throw py::error_already_set();
  return py::reinterpret_steal<T>(object);
}

// Python values from the calls of a ValueWriter: the shape of a summary
// (frontend/SummaryJson.h) as dicts and lists. The keys are made once each:
// a result holds a few hundred of them, and building results is what the
// thread that iterates summarise_many spends its time on.
class PyValues final : public abrivo::frontend::ValueWriter {
 public:
  // The members written first go into dict.
  explicit PyValues(py::dict dict) { m_open.push_back(std::move(dict)); }

  void beginObject() override { open(py::dict()); }
  void endObject() override { m_open.pop_back(); }
  void beginArray() override { open(py::list()); }
  void endArray() override { m_open.pop_back(); }
  void key(std::string_view name) override { m_key = keyNamed(name); }
  void string(std::string_view utf8) override {
    add(checked<py::str>(PyUnicode_DecodeUTF8(utf8.data(), py::ssize_t(utf8.size()), "replace")));
  }
  void integer(std::int64_t value) override { add(checked<py::int_>(PyLong_FromLongLong(value))); }
  void boolean(bool value) override { add(py::bool_(value)); }
  void null() override { add(py::none()); }

 private:
  // The key for a name; the names are string literals of the writer.
  static py::handle keyNamed(std::string_view name) {
    static auto* const made = new std::unordered_map<std::string_view, py::object>;  // never freed
    py::object& key = (*made)[name];
    if (!key) key = py::str(name.data(), name.size());
    return key;
  }

  void open(py::object container) {
    add(container);
    m_open.push_back(std::move(container));
  }

  void add(py::handle value) {
    PyObject* into = m_open.back().ptr();
    const int failed = PyDict_Check(into) ? PyDict_SetItem(into, m_key.ptr(), value.ptr())
                                          : PyList_Append(into, value.ptr());
    if (failed != 0) throw py::error_already_set();
  }

  std::vector<py::object> m_open;  // the containers being filled, innermost last
  py::handle m_key;
};

py::dict toDict(const abrivo::Summary& summary) {
  py::dict result;
  PyValues values(result);
  abrivo::frontend::writeSummaryMembers(values, summary);
  return result;
}

std::string shortened(const std::string& text) {
  py::str full(text);
  if (py::len(full) <= 40) return py::repr(full);
  return py::repr(full[py::slice(0, 40, 1)]).cast<std::string>() + "...";
}

// A Summary as a tuple of its fields and back, for pickling: Dask and
// multiprocessing send results between processes that way.
py::tuple stateOf(const abrivo::Summary& s) {
  py::list terms, sentences;
  for (const abrivo::Term& t : s.terms) terms.append(py::make_tuple(t.term, t.weight));
  for (const abrivo::Sentence& x : s.sentences)
    sentences.append(py::make_tuple(x.text, x.rank, x.position, x.selected));
  return py::make_tuple(languageOf(s), s.summary, s.reason, s.keywords, s.keywordLine, s.status,
                        s.articleSize, s.summarySize, terms, sentences);
}

abrivo::Summary fromState(const py::tuple& state) {
  abrivo::Summary s;
  if (!state[0].is_none())
    s.language = state[0].cast<std::string>() == "zh" ? abrivo::Language::Chinese
                                                      : abrivo::Language::English;
  s.summary = state[1].cast<std::string>();
  s.reason = state[2].cast<std::string>();
  s.keywords = state[3].cast<std::vector<std::string>>();
  s.keywordLine = state[4].cast<std::string>();
  s.status = state[5].cast<std::string>();
  s.articleSize = state[6].cast<std::int64_t>();
  s.summarySize = state[7].cast<std::int64_t>();
  for (const py::handle t : state[8])
    s.terms.push_back({t[py::int_(0)].cast<std::string>(), t[py::int_(1)].cast<std::int64_t>()});
  for (const py::handle x : state[9])
    s.sentences.push_back({x[py::int_(0)].cast<std::string>(), x[py::int_(1)].cast<int>(),
                           x[py::int_(2)].cast<int>(), x[py::int_(3)].cast<bool>()});
  return s;
}

// ---------------------------------------------------------------- summarise

abrivo::Summary summarise(py::object article, py::object title, py::object length,
                          py::object progress, py::object chars, py::object sentences,
                          py::object ratio, py::object cancelled, py::object method) {
  abrivo::Request request;
  request.article = textArgument(article, "article");
  request.title = textArgument(title, "title");
  setLength(request, length, chars, sentences, ratio);
  request.method = methodArgument(method);
  // The callbacks run on this thread while the engine runs without the
  // GIL; the caller's references keep the callables alive. A callback that
  // raises, or a pending KeyboardInterrupt, ends the run with that error.
  if (!progress.is_none()) {
    if (!PyCallable_Check(progress.ptr())) typeError("progress", "callable or None", progress);
    request.progress = [callback = progress.ptr()](std::string_view text) {
      py::gil_scoped_acquire gil;
      const py::handle function(callback);
      function(py::str(text.data(), text.size()));
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    };
  }
  if (!cancelled.is_none()) {
    if (!PyCallable_Check(cancelled.ptr())) typeError("cancelled", "callable or None", cancelled);
    request.cancelled = [callback = cancelled.ptr()] {
      py::gil_scoped_acquire gil;
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      const py::object answer = py::handle(callback)();
      const int truth = PyObject_IsTrue(answer.ptr());
      if (truth < 0) throw py::error_already_set();
      return truth == 1;
    };
  }
  py::gil_scoped_release release;
  return abrivo::summarise(request);
}

// ---------------------------------------------------------------- summarise_many

// A record's fields from its dict, for the record rules of the front-end
// core (frontend/Record.h), which give the command line's messages.
class DictFields final : public abrivo::frontend::RecordFields {
 public:
  explicit DictFields(py::handle dict) : m_dict(dict) {}

  abrivo::frontend::Field field(std::string_view name) const override {
    using Kind = abrivo::frontend::Field::Kind;
    abrivo::frontend::Field field;
    // Borrowed; null when absent.
    const py::handle value = PyDict_GetItemString(m_dict.ptr(), std::string(name).c_str());
    if (!value) return field;
    if (PyUnicode_Check(value.ptr())) {
      field.kind = Kind::String;
      field.text = utf8Of(value);
    } else if (isNumber(value)) {
      field.kind = Kind::Number;
      if (isInt(value)) {
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        if (overflow == 0 && !PyErr_Occurred()) field.integer = n;
      }
      field.number = PyFloat_AsDouble(value.ptr());
      if (PyErr_Occurred()) {  // an int too large for a float: refused as no number
        PyErr_Clear();
        field.number = 0;
      }
    } else {
      field.kind = Kind::Other;
    }
    return field;
  }

 private:
  py::handle m_dict;
};

// A record on its way through the runner; no Python object, so that the
// workers never need the GIL.
struct Job {
  abrivo::Request request;
  abrivo::Summary summary;
  std::string error;  // the record was refused or its run failed
};

// The iterator summarise_many returns: the records go through the front-end
// core's in-order runner, read on this thread as the window has room, and
// their results come back in input order.
class Many {
 public:
  Many(py::handle records, py::handle jobs, py::handle method) : m_method(methodArgument(method)) {
    if (!isInt(jobs)) typeError("jobs", "an int", jobs);
    const int count = intValue(jobs).value_or(-1);
    if (count < 0)
      throw py::value_error("jobs must be from 0 (one per core) to " + std::to_string(INT_MAX));
    PyObject* iterator = PyObject_GetIter(records.ptr());
    if (!iterator) {
      PyErr_Clear();
      typeError("records", "an iterable of dicts", records);
    }
    m_input = py::reinterpret_steal<py::object>(iterator);
    const std::size_t threads = abrivo::frontend::workerThreads(static_cast<std::size_t>(count));
    try {
      m_runner.emplace(threads, [](Job& job) {
        try {
          job.summary = abrivo::summarise(job.request);
        } catch (const std::exception& e) {
          job.error = e.what();  // InvalidText: a lone surrogate; Cancelled: being freed
        }
        job.request = {};
      });
    } catch (const std::exception& e) {  // std::system_error: no more threads
      throw py::value_error("jobs: cannot start " + std::to_string(threads) +
                            " threads: " + e.what());
    }
  }

  Many(const Many&) = delete;
  Many& operator=(const Many&) = delete;

  // Runs with the GIL held, as Python frees the iterator: the runner stops,
  // cancelling the runs in flight, and joins its workers, which never wait
  // for the GIL.
  ~Many() = default;

  py::object next() {
    if (m_busy) throw py::value_error("summarise_many: the iterator is already running");
    m_busy = true;
    struct Idle {
      bool& busy;
      ~Idle() { busy = false; }
    } idle{m_busy};

    fill();
    if (m_waiting.empty()) {
      if (m_inputError) {
        py::error_already_set error = std::move(*m_inputError);
        m_inputError.reset();
        throw error;
      }
      throw py::stop_iteration();
    }
    std::optional<Job> job;
    {
      py::gil_scoped_release release;
      job = m_runner->pop();
    }
    const Waiting record = std::move(m_waiting.front());
    m_waiting.pop_front();
    py::dict result;
    result["id"] = record.id;
    PyValues values(result);
    if (job->error.empty())
      abrivo::frontend::writeSummaryMembers(values, job->summary);
    else
      abrivo::frontend::writeErrorMembers(values, record.line, job->error);
    return result;
  }

 private:
  // What this thread keeps of a record in the runner.
  struct Waiting {
    py::object id;     // the record's "id", None when it has none
    std::size_t line;  // the record's place in the input, from 1
  };

  // Reads records while the runner has room, so that pushing never waits.
  // An error of the input itself is raised after the results of the records
  // before it.
  void fill() {
    while (m_input && !m_runner->full()) {
      PyObject* item = PyIter_Next(m_input.ptr());
      if (!item) {
        if (PyErr_Occurred()) m_inputError.emplace();
        m_input = py::object();
        break;
      }
      const auto record = py::reinterpret_steal<py::object>(item);
      Waiting waiting{py::none(), ++m_records};
      Job job;
      if (!PyDict_Check(record.ptr())) {
        job.error = "the record is not a JSON object";
      } else {
        if (PyObject* id = PyDict_GetItemString(record.ptr(), "id"))
          waiting.id = py::reinterpret_borrow<py::object>(id);
        job.error = abrivo::frontend::readRequest(DictFields(record), {{}, m_method}, job.request);
        job.request.cancelled = [runner = &*m_runner] { return runner->stopping(); };
      }
      const bool refused = !job.error.empty();
      m_runner->push(std::move(job), refused);
      m_waiting.push_back(std::move(waiting));
    }
  }

  abrivo::Method m_method;  // of records without "method"
  py::object m_input;       // the records' iterator; None once exhausted
  std::optional<py::error_already_set> m_inputError;
  std::size_t m_records = 0;      // read so far
  std::deque<Waiting> m_waiting;  // in input order, one for each record in the runner
  bool m_busy = false;
  std::optional<abrivo::frontend::InOrderRunner<Job>> m_runner;
};

// ---------------------------------------------------------------- docs

const char* kSummariseDoc =
    R"(summarise(article: str | bytes, title: str | bytes = "", length: int = 0, progress: Callable[[str], object] | None = None, *, chars: int | None = None, sentences: int | None = None, ratio: float | None = None, cancelled: Callable[[], bool] | None = None, method: str = "classic") -> Summary

Summarises one article and returns a Summary.

article and title are str (or bytes holding UTF-8), with any line breaks.
The length is one of four modes: length, the index of the length list (-1
to 3: 200, 300, 400 or 500 characters, -1 for none selected; default 0),
or exactly one of the keyword arguments chars (at most N Chinese
characters or 2N bytes of English), sentences (the N best sentences) or
ratio (at most P % of the article's size).

method is "classic" (the default) or "news": sentences that are exact
spans of the article, ranked by their place, the article's terms and the
headline, without repeating each other. The length modes mean the same
for both.

When there is nothing to summarise, the Summary's summary is empty and
its reason says why: "neither Chinese nor English text found" or "no
sentence long enough to summarise".

progress, when given, is called with each progress text of the status
line during the run; cancelled, when given, is asked often and a true
answer ends the run with Cancelled. An exception that either callback
raises ends the run with that exception.

The GIL is released while the engine runs, so threads summarise in
parallel.

Raises InvalidText for text that is not valid UTF-8 (a lone surrogate in
a str), TypeError for an argument of the wrong type and ValueError for a
length out of range, two length modes at once or another method.)";

const char* kSummariseManyDoc =
    R"(summarise_many(records: Iterable[dict], jobs: int = 0, *, method: str = "classic") -> Iterator[dict]

Summarises records on worker threads; yields the results in input order.

records is an iterable of dicts shaped like the lines of abrivo-cli
--jsonl: "content" (str) and optional "id" (any value, copied to the
result; None when absent), "title" (str), one length mode, "length"
(-1 to 3), "chars", "sentences" or "ratio", and "method" ("classic" or
"news"; method gives that of records without one). Each result is the dict of
the matching --jsonl result line: "id" first, then the fields of
Summary.to_dict() (with "reason" when there is no summary), or
{"id": ..., "line": N, "error": "..."} for a record that is refused, N its
place in records counted from 1. jobs is the number of worker threads, 0 for one per core. Only
a small window of records (four per thread) is read ahead.)";

}  // namespace

PYBIND11_MODULE(_abrivo, m) {
  m.doc() = "The compiled part of the abrivo package; import abrivo instead.";

  invalidTextType = PyErr_NewExceptionWithDoc(
      "abrivo.InvalidText",
      "Text that is not valid UTF-8. field is \"title\" or \"article\", offset the "
      "byte offset of the first bad byte in its UTF-8 encoding.",
      PyExc_ValueError, nullptr);
  cancelledType = PyErr_NewExceptionWithDoc(
      "abrivo.Cancelled", "The run was cancelled: the cancelled callback returned true.",
      PyExc_RuntimeError, nullptr);
  if (!invalidTextType || !cancelledType) throw py::error_already_set();
  m.attr("InvalidText") = py::handle(invalidTextType);
  m.attr("Cancelled") = py::handle(cancelledType);
  py::register_exception_translator([](std::exception_ptr pointer) {
    try {
      if (pointer) std::rethrow_exception(pointer);
    } catch (const abrivo::InvalidText& e) {
      py::object error = py::handle(invalidTextType)(e.what());
      error.attr("field") = e.field();
      error.attr("offset") = e.offset();
      PyErr_SetObject(invalidTextType, error.ptr());
    } catch (const abrivo::Cancelled& e) {
      PyErr_SetString(cancelledType, e.what());
    }
  });

  py::class_<abrivo::Term>(m, "Term", "A row of the term table.")
      .def_readonly("term", &abrivo::Term::term, "The term.")
      .def_readonly("weight", &abrivo::Term::weight,
                    "Occurrences; doubled when the headline holds the term.")
      .def("__eq__", [](const abrivo::Term& a,
                        const abrivo::Term& b) { return a.term == b.term && a.weight == b.weight; })
      .def("__repr__", [](const abrivo::Term& t) {
        return "Term(term=" + std::string(py::repr(py::str(t.term))) +
               ", weight=" + std::to_string(t.weight) + ")";
      });

  py::class_<abrivo::Sentence>(m, "Sentence", "A row of the sentence table.")
      .def_readonly("text", &abrivo::Sentence::text, "The sentence as the table holds it.")
      .def_readonly("rank", &abrivo::Sentence::rank, "1 for the best sentence.")
      .def_readonly("position", &abrivo::Sentence::position,
                    "0 for the first sentence of the article.")
      .def_readonly("selected", &abrivo::Sentence::selected, "Part of the summary.")
      .def("__eq__",
           [](const abrivo::Sentence& a, const abrivo::Sentence& b) {
             return a.text == b.text && a.rank == b.rank && a.position == b.position &&
                    a.selected == b.selected;
           })
      .def("__repr__", [](const abrivo::Sentence& s) {
        return "Sentence(text=" + shortened(s.text) + ", rank=" + std::to_string(s.rank) +
               ", position=" + std::to_string(s.position) +
               ", selected=" + (s.selected ? "True" : "False") + ")";
      });

  py::class_<abrivo::Summary>(m, "Summary", "The result of summarise.")
      .def_property_readonly("language", &languageOf,
                             "\"zh\", \"en\", or None when the text is neither.")
      .def_readonly("summary", &abrivo::Summary::summary, "The summary, \"\\n\" line breaks.")
      .def_readonly("reason", &abrivo::Summary::reason,
                    "Why there is no summary: \"neither Chinese nor English text found\" or "
                    "\"no sentence long enough to summarise\"; \"\" when there is one.")
      .def_readonly("keywords", &abrivo::Summary::keywords, "Up to three terms, heaviest first.")
      .def_readonly("keyword_line", &abrivo::Summary::keywordLine,
                    "\"关键词： \" and the keywords, as the window writes it.")
      .def_readonly("status", &abrivo::Summary::status,
                    "The status line, \"原文1133字，摘要177字\".")
      .def_readonly("article_size", &abrivo::Summary::articleSize,
                    "The article's size: characters of Chinese, bytes of English.")
      .def_readonly("summary_size", &abrivo::Summary::summarySize,
                    "The summary's size, counted the same way.")
      .def_readonly("terms", &abrivo::Summary::terms, "The term table, in table order.")
      .def_readonly("sentences", &abrivo::Summary::sentences, "The sentence table, best first.")
      .def("to_dict", &toDict, "The JSON object of abrivo-cli -f json, as a dict.")
      .def(py::pickle(&stateOf, &fromState))
      .def("__repr__", [](const abrivo::Summary& s) {
        return "Summary(language=" + std::string(py::repr(languageOf(s))) +
               ", status=" + std::string(py::repr(py::str(s.status))) +
               ", summary=" + shortened(s.summary) + ")";
      });

  py::class_<Many>(m, "SummariseMany", "The iterator of summarise_many.")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &Many::next);

  // The two functions take any object and check it themselves; their
  // docstrings give the signatures with the types they accept.
  py::options options;
  options.disable_function_signatures();
  m.def("summarise", &summarise, kSummariseDoc, py::arg("article"), py::arg("title") = "",
        py::arg("length") = 0, py::arg("progress") = py::none(), py::kw_only(),
        py::arg("chars") = py::none(), py::arg("sentences") = py::none(),
        py::arg("ratio") = py::none(), py::arg("cancelled") = py::none(),
        py::arg("method") = "classic");
  m.def(
      "summarise_many",
      [](py::object records, py::object jobs, py::object method) {
        return std::make_unique<Many>(records, jobs, method);
      },
      kSummariseManyDoc, py::arg("records"), py::arg("jobs") = 0, py::kw_only(),
      py::arg("method") = "classic");
  options.enable_function_signatures();
  m.def(
      "version", [] { return std::string(abrivo::version()); }, "The library's version.");
}
