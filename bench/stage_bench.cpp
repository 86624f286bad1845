// stage-bench: what each stage of a classic run costs, from reading a --jsonl
// record to writing its result, as abrivo-cli does them one after the other.
//
//   stage-bench records.jsonl [ROUNDS]   # microseconds per record
//   stage-bench --text article.txt [ROUNDS]   # milliseconds per run (UTF-8)
//
// Prints a Markdown table: each stage's time summed over every record and
// round, per record (or per run), and its share of the total. Times are wall
// clock of this thread; run it on a quiet machine, or compare shares.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "abrivo/internal/Engine.h"
#include "abrivo/internal/Stages.h"
#include "abrivo/internal/api/Boundary.h"
#include "frontend/JsonLine.h"
#include "frontend/SummaryJson.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Stage {
  kJsonRead,
  kToEngine,
  kNormalise,
  kSentences,
  kTermText,
  kTerms,
  kTitle,
  kSelection,
  kReadBack,
  kJsonWrite,
  kStageCount
};
const char* const kStageNames[kStageCount] = {"JSON read",
                                              "UTF-8 to GB18030",
                                              "normalisation",
                                              "sentence table and clean-up",
                                              "term text",
                                              "term extraction and sort",
                                              "title weighting",
                                              "selection",
                                              "reading the results back",
                                              "JSON write"};

struct Timer {
  double seconds[kStageCount] = {};
  Clock::time_point last = Clock::now();
  void lap(Stage stage) {
    const Clock::time_point now = Clock::now();
    seconds[stage] += std::chrono::duration<double>(now - last).count();
    last = now;
  }
};

// One classic run, stage by stage, in the order Engine::runSummary takes.
void runStages(const abrivo::Request& request, Timer& timer, std::string& json) {
  timer.last = Clock::now();
  abrivo::Engine engine;
  abrivo::boundary::fillControls(request, engine);
  timer.lap(kToEngine);
  abrivo::Stages stages(engine);
  stages.workText() = engine.controls.内容框;
  const std::optional<abrivo::Language> language = abrivo::detectLanguage(stages.workText());
  const bool chinese = language == abrivo::Language::Chinese;
  if (language) {
    chinese ? stages.normaliseChinese() : stages.normaliseEnglish();
    timer.lap(kNormalise);
    stages.buildSentenceTable();
    stages.cleanSentences(*language);
    stages.rebuildWorkText();
    timer.lap(kSentences);
    chinese ? stages.prepareChineseTermText() : stages.prepareEnglishTermText();
    timer.lap(kTermText);
    chinese ? stages.extractChineseTerms() : stages.extractEnglishTerms();
    timer.lap(kTerms);
    stages.weightTitleTerms();
    timer.lap(kTitle);
    chinese ? stages.selectChineseSummary() : stages.selectEnglishSummary();
    timer.lap(kSelection);
  }
  // The results are read from a complete run (the status line included),
  // made untimed beside the stages.
  abrivo::Engine whole;
  abrivo::boundary::fillControls(request, whole);
  whole.runSummary();
  timer.last = Clock::now();
  const abrivo::Summary summary = abrivo::boundary::readSummary(whole);
  timer.lap(kReadBack);
  json = abrivo::frontend::resultLine("0", summary);
  timer.lap(kJsonWrite);
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "stage-bench: cannot read %s\n", path);
    std::exit(1);
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  const bool text = argc >= 3 && std::string(argv[1]) == "--text";
  const int first = text ? 2 : 1;
  if (argc <= first || argc > first + 2) {
    std::fprintf(stderr,
                 "usage: stage-bench records.jsonl [ROUNDS]\n"
                 "       stage-bench --text article.txt [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc == first + 2 ? std::max(1, std::atoi(argv[first + 1])) : 1;
  const std::string input = readFile(argv[first]);
  std::vector<std::string> lines;
  if (text) {
    lines.push_back(input);
  } else {
    std::istringstream in(input);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
  }

  Timer timer;
  std::string json;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& line : lines) {
      abrivo::Request request;
      if (text) {
        request.article = line;
      } else {
        timer.last = Clock::now();
        const auto record = abrivo::frontend::parseJsonLine(line);
        if (!record) continue;
        if (const auto* content = abrivo::frontend::findMember(*record, "content"))
          request.article = abrivo::frontend::decodeJsonString(content->text);
        if (const auto* title = abrivo::frontend::findMember(*record, "title"))
          request.title = abrivo::frontend::decodeJsonString(title->text);
        timer.lap(kJsonRead);
      }
      runStages(request, timer, json);
    }
  }

  const double runs = static_cast<double>(rounds) * static_cast<double>(lines.size());
  double total = 0;
  for (const double s : timer.seconds) total += s;
  const double scale = text ? 1e3 : 1e6;
  const char* unit = text ? "ms per run" : "µs per record";
  std::printf("| Stage | %s | Share |\n|---|---:|---:|\n", unit);
  for (int s = 0; s < kStageCount; ++s) {
    if (text && s == kJsonRead) continue;
    std::printf("| %s | %.1f | %.0f %% |\n", kStageNames[s], timer.seconds[s] / runs * scale,
                100.0 * timer.seconds[s] / total);
  }
  std::printf("| **total** | **%.1f** | |\n", total / runs * scale);
  return 0;
}
