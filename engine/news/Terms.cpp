#include "news/Terms.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "news/Sentences.h"

namespace abrivo::news {

namespace {

// Articles, pronouns, auxiliaries, prepositions, conjunctions, common
// adverbs and the reporting verbs of news: words that say nothing about
// what an article is about. Sorted, for binary search.
constexpr std::array<std::string_view, 189> kFunctionWords = {
    "a",       "about",   "above",   "according", "across",    "after",   "again",    "against",
    "ago",     "all",     "almost",  "along",     "already",   "also",    "although", "always",
    "am",      "among",   "an",      "and",       "another",   "any",     "are",      "around",
    "as",      "at",      "be",      "became",    "because",   "been",    "before",   "being",
    "below",   "between", "both",    "but",       "by",        "can",     "could",    "did",
    "do",      "does",    "doing",   "done",      "down",      "during",  "each",     "either",
    "else",    "even",    "ever",    "every",     "few",       "for",     "from",     "further",
    "get",     "gets",    "got",     "had",       "has",       "have",    "having",   "he",
    "her",     "here",    "hers",    "herself",   "him",       "himself", "his",      "how",
    "however", "i",       "if",      "in",        "including", "into",    "is",       "it",
    "its",     "itself",  "just",    "last",      "least",     "less",    "like",     "made",
    "make",    "many",    "may",     "me",        "might",     "more",    "most",     "much",
    "must",    "my",      "myself",  "near",      "neither",   "never",   "no",       "nor",
    "not",     "now",     "of",      "off",       "often",     "on",      "once",     "one",
    "only",    "or",      "other",   "others",    "our",       "ours",    "out",      "over",
    "own",     "per",     "perhaps", "quite",     "rather",    "really",  "said",     "same",
    "say",     "saying",  "says",    "shall",     "she",       "should",  "since",    "so",
    "some",    "still",   "such",    "than",      "that",      "the",     "their",    "theirs",
    "them",    "then",    "there",   "these",     "they",      "this",    "those",    "though",
    "through", "thus",    "to",      "told",      "too",       "toward",  "towards",  "under",
    "until",   "up",      "upon",    "us",        "very",      "via",     "was",      "we",
    "well",    "were",    "what",    "when",      "where",     "whether", "which",    "while",
    "who",     "whom",    "whose",   "why",       "will",      "with",    "within",   "without",
    "would",   "yet",     "you",     "your",      "yours",
};

static_assert(std::is_sorted(kFunctionWords.begin(), kFunctionWords.end()));

// Particles, pronouns, prepositions and conjunctions.
constexpr std::u32string_view kFunctionChars =
    U"的了是在和与及也就都而或被把让从对为以这那之其着过个我你他她它们并又但很等将于吗呢吧啊该此各"
    U"每些么得地所即则且";

// Characters that a Chinese term never holds anywhere.
constexpr std::u32string_view kNeverInTerm = U"的了是";

constexpr std::size_t kLongestChineseTerm = 6;

bool isAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

bool isWordChar(char32_t c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7);
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The words of an English text in lower case, possessive "'s" dropped;
// words with another apostrophe (don't, he'll) are left out, as they are
// function words.
template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
  std::string word;
  bool apostrophe = false;
  const auto finish = [&] {
    if (word.size() >= 2 && (word.ends_with("'s") || word.ends_with("'"))) {
      word.resize(word.size() - (word.back() == 's' ? 2 : 1));
      if (word.find('\'') == std::string::npos) apostrophe = false;
    }
    if (!word.empty() && !apostrophe) visit(word);
    word.clear();
    apostrophe = false;
  };
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += n) {
    char32_t c = decodeAt(text, i, &n);
    if (c == 0x2019) c = '\'';
    if (isWordChar(c)) {
      if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
      appendUtf8(word, c);
    } else if (c == '\'' && !word.empty() && i + n < text.size()) {
      std::size_t m = 0;
      if (!isAsciiLetter(decodeAt(text, i + n, &m))) {
        finish();
        continue;
      }
      word += '\'';
      apostrophe = true;
    } else {
      finish();
    }
  }
  finish();
}

// A word worth a unit: not a function word, with a letter and two
// characters, or a number of three digits or more.
bool isContentWord(std::string_view word) {
  bool letter = false;
  for (const char c : word) letter = letter || !isAsciiDigit(static_cast<unsigned char>(c));
  if (!letter) return word.size() >= 3;
  return word.size() >= 2 && !isEnglishFunctionWord(word);
}

// Plural and third-person "s" off, "ies" to "y": "police" and "Police" and
// "polices" meet, "was" and "bus" stay.
std::string stem(std::string_view word) {
  if (word.size() > 4 && word.ends_with("ies"))
    return std::string(word.substr(0, word.size() - 3)) + "y";
  if (word.size() > 3 && word.back() == 's' && !word.ends_with("ss") && !word.ends_with("us") &&
      !word.ends_with("is"))
    return std::string(word.substr(0, word.size() - 1));
  return std::string(word);
}

// Ids for keys, in order of first sight.
template <typename Key>
class IdMap {
 public:
  int id(const Key& key) {
    const auto [it, added] = m_ids.try_emplace(key, static_cast<int>(m_ids.size()));
    return it->second;
  }
  int find(const Key& key) const {
    const auto it = m_ids.find(key);
    return it == m_ids.end() ? -1 : it->second;
  }
  int size() const { return static_cast<int>(m_ids.size()); }

 private:
  std::unordered_map<Key, int> m_ids;
};

// Ids for 64-bit keys, in order of first sight: open addressing, as the
// Chinese passes look up a key for nearly every character.
class FlatIds {
 public:
  explicit FlatIds(std::size_t expected = 0) { reset(expected); }

  void reset(std::size_t expected) {
    std::size_t capacity = 64;
    while (capacity < 2 * expected) capacity *= 2;
    m_keys.assign(capacity, 0);
    m_ids.assign(capacity, -1);
    m_size = 0;
  }
  int id(std::uint64_t key) {
    std::size_t slot = find(key);
    if (m_ids[slot] >= 0) return m_ids[slot];
    if (2 * (m_size + 1) > m_keys.size()) {
      grow();
      slot = find(key);
    }
    m_keys[slot] = key;
    m_ids[slot] = static_cast<int>(m_size++);
    return m_ids[slot];
  }
  int lookup(std::uint64_t key) const { return m_ids[find(key)]; }
  // Asks the memory for the key's first slot ahead of its lookup.
  void prefetch(std::uint64_t key) const {
    const std::size_t slot = home(key);
    __builtin_prefetch(&m_keys[slot]);
    __builtin_prefetch(&m_ids[slot]);
  }
  int size() const { return static_cast<int>(m_size); }

 private:
  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & (m_keys.size() - 1);
  }
  std::size_t find(std::uint64_t key) const {
    const std::size_t mask = m_keys.size() - 1;
    std::size_t slot = home(key);
    while (m_ids[slot] >= 0 && m_keys[slot] != key) slot = (slot + 1) & mask;
    return slot;
  }
  void grow() {
    std::vector<std::uint64_t> keys = std::move(m_keys);
    std::vector<int> ids = std::move(m_ids);
    m_keys.assign(2 * keys.size(), 0);
    m_ids.assign(2 * keys.size(), -1);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (ids[k] < 0) continue;
      const std::size_t slot = find(keys[k]);
      m_keys[slot] = keys[k];
      m_ids[slot] = ids[k];
    }
  }

  std::vector<std::uint64_t> m_keys;
  std::vector<int> m_ids;
  std::size_t m_size = 0;
};

std::vector<int> distinct(std::vector<int> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

void sortTerms(std::vector<TermWeight>& terms, std::vector<std::size_t>& first,
               std::vector<std::size_t>& length) {
  std::vector<std::size_t> order(terms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (terms[a].weight != terms[b].weight) return terms[a].weight > terms[b].weight;
    if (length[a] != length[b]) return length[a] > length[b];
    return first[a] < first[b];
  });
  std::vector<TermWeight> sorted;
  sorted.reserve(terms.size());
  for (const std::size_t i : order) sorted.push_back(std::move(terms[i]));
  terms = std::move(sorted);
}

// The ASCII words of a text in lower case, found byte by byte: every byte
// of a non-ASCII character ends a word.
template <typename Visit>
void forEachAsciiWord(std::string_view text, Visit visit) {
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
      word += c;
    } else if (c >= 'A' && c <= 'Z') {
      word += static_cast<char>(c - 'A' + 'a');
    } else if (!word.empty()) {
      if (isContentWord(word)) visit(word);
      word.clear();
    }
  }
}

// The units of Chinese text from the ids of its pairs of ideographs (ids,
// by position in seq; starts holds where each sentence and the headline
// begin): the pairs without a function character, then the ASCII words,
// numbered after all pairs.
void unitsOfPairs(std::u32string_view seq, const std::vector<std::size_t>& starts,
                  const std::vector<int>& ids, int pairCount,
                  const std::vector<std::string>& sentences, std::string_view title, Units& units) {
  IdMap<std::string> words;
  const auto pairsIn = [&](std::size_t begin, std::size_t end, std::vector<int>& list) {
    for (std::size_t p = begin; p + 1 < end; ++p)
      if (ids[p] >= 0 && !isChineseFunctionChar(seq[p]) && !isChineseFunctionChar(seq[p + 1]))
        list.push_back(ids[p]);
  };
  units.sentences.resize(sentences.size());
  for (std::size_t k = 0; k < sentences.size(); ++k) {
    std::vector<int>& list = units.sentences[k];
    pairsIn(starts[k], starts[k + 1], list);
    forEachAsciiWord(sentences[k],
                     [&](const std::string& word) { list.push_back(pairCount + words.id(word)); });
  }
  pairsIn(starts.back(), seq.size(), units.title);
  forEachAsciiWord(title, [&](const std::string& word) {
    if (const int id = words.find(word); id >= 0) units.title.push_back(pairCount + id);
  });
  units.title = distinct(std::move(units.title));
  units.count = pairCount + words.size();
}

}  // namespace

bool isEnglishFunctionWord(std::string_view word) {
  return std::binary_search(kFunctionWords.begin(), kFunctionWords.end(), word);
}

bool isChineseFunctionChar(char32_t c) {
  return kFunctionChars.find(c) != std::u32string_view::npos;
}

Units englishUnits(const std::vector<std::string>& sentences, std::string_view title) {
  Units units;
  IdMap<std::string> ids;
  units.sentences.reserve(sentences.size());
  for (const std::string& sentence : sentences) {
    std::vector<int>& list = units.sentences.emplace_back();
    forEachWord(sentence, [&](const std::string& word) {
      if (isContentWord(word)) list.push_back(ids.id(stem(word)));
    });
  }
  forEachWord(title, [&](const std::string& word) {
    if (!isContentWord(word)) return;
    if (const int id = ids.find(stem(word)); id >= 0) units.title.push_back(id);
  });
  units.title = distinct(std::move(units.title));
  units.count = ids.size();
  return units;
}

std::vector<TermWeight> englishTerms(const std::vector<std::string>& sentences,
                                     std::string_view title) {
  // Per stem: its count, its first place, and the count of each form.
  struct Entry {
    std::int64_t count = 0;
    std::size_t first = 0;
    std::vector<std::pair<std::string, int>> forms;
  };
  std::unordered_map<std::string, Entry> entries;
  std::size_t place = 0;
  for (const std::string& sentence : sentences) {
    forEachWord(sentence, [&](const std::string& word) {
      ++place;
      bool letter = false;
      for (const char c : word) letter = letter || !isAsciiDigit(static_cast<unsigned char>(c));
      if (!letter || !isContentWord(word)) return;
      auto [it, added] = entries.try_emplace(stem(word));
      Entry& e = it->second;
      if (added) e.first = place;
      ++e.count;
      auto form = std::find_if(e.forms.begin(), e.forms.end(),
                               [&](const auto& f) { return f.first == word; });
      if (form == e.forms.end())
        e.forms.emplace_back(word, 1);
      else
        ++form->second;
    });
  }
  std::unordered_set<std::string> titleStems;
  forEachWord(title, [&](const std::string& word) { titleStems.insert(stem(word)); });

  std::vector<TermWeight> terms;
  std::vector<std::size_t> first, length;
  for (auto& [key, e] : entries) {
    if (e.count < 2) continue;
    // The most frequent form; the earlier one on a tie, as forms are kept
    // in order of first sight.
    const auto best =
        std::max_element(e.forms.begin(), e.forms.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const bool inTitle = titleStems.contains(key);
    terms.push_back({best->first, inTitle ? 2 * e.count : e.count});
    first.push_back(e.first);
    length.push_back(best->first.size());
  }
  sortTerms(terms, first, length);
  return terms;
}

ChineseAnalysis analyseChinese(const std::vector<std::string>& sentences, std::string_view title) {
  // The article and then the headline as code points, 0 between runs of
  // ideographs. Runs are counted in the article; the headline's windows only
  // mark the runs it holds.
  std::u32string seq;
  const auto append = [&seq](std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += n) {
      const char32_t c = decodeAt(text, i, &n);
      const bool ideograph = isIdeograph(c);
      if (ideograph) seq += c;
      if (!ideograph && (seq.empty() || seq.back() != 0)) seq += char32_t{0};
    }
    if (seq.empty() || seq.back() != 0) seq += char32_t{0};
  };
  std::vector<std::size_t> starts;  // of each sentence in seq
  starts.reserve(sentences.size() + 1);
  for (const std::string& sentence : sentences) {
    starts.push_back(seq.size());
    append(sentence);
  }
  const std::size_t titleStart = seq.size();
  starts.push_back(titleStart);
  append(title);
  const std::size_t size = seq.size();

  // Level by level, every window of length n gets the id of its text, from
  // the id of its first n - 1 characters and its last character; only
  // windows whose shorter prefix repeats are counted, as no other can.
  struct Gram {
    int count = 0;
    std::uint32_t first = 0;
    bool absorbed = false;  // a longer repeated run holds it as often
    bool inTitle = false;
  };
  std::vector<int> previousIds(size, -1), ids(size, -1);
  std::vector<Gram> previousGrams, grams;
  ChineseAnalysis result;
  std::vector<TermWeight>& terms = result.terms;
  std::vector<std::size_t> first, length;
  const auto usable = [](std::u32string_view run) {
    if (isChineseFunctionChar(run.front()) || isChineseFunctionChar(run.back())) return false;
    for (const char32_t c : run)
      if (kNeverInTerm.find(c) != std::u32string_view::npos) return false;
    return true;
  };
  // The runs of the previous level (length n - 1) that are terms.
  const auto collect = [&](std::size_t n) {
    for (const Gram& g : previousGrams) {
      if (g.count < 2 || g.absorbed) continue;
      const std::u32string_view run(seq.data() + g.first, n);
      if (!usable(run)) continue;
      std::string text;
      for (const char32_t c : run) appendUtf8(text, c);
      terms.push_back({std::move(text), g.inTitle ? 2 * g.count : g.count});
      first.push_back(g.first);
      length.push_back(n);
    }
  };
  // Positions whose window of the level before repeats, the only ones that
  // can start a repeated window one longer; and the positions that got an
  // id at the level before, to clear.
  std::vector<std::uint32_t> live, assigned, previousAssigned;
  for (std::size_t p = 0; p + 1 < size; ++p)
    if (seq[p] != 0 && seq[p + 1] != 0) live.push_back(static_cast<std::uint32_t>(p));
  FlatIds index;
  std::size_t level = 0;
  for (std::size_t n = 2; n <= kLongestChineseTerm + 1 && !live.empty(); ++n) {
    level = n;
    index.reset(live.size() / 2);
    grams.clear();
    assigned.clear();
    // The key of the window at p: its first character and its second, or the
    // id of its first n - 1 characters and its last; none when its last
    // n - 1 characters do not repeat.
    const auto keyAt = [&](std::uint32_t p) -> std::optional<std::uint64_t> {
      if (n == 2) return (std::uint64_t{seq[p]} << 32) | seq[p + 1];
      const int suffix = previousIds[p + 1];
      if (suffix < 0 || previousGrams[static_cast<std::size_t>(suffix)].count < 2)
        return std::nullopt;
      return (std::uint64_t(static_cast<std::uint32_t>(previousIds[p])) << 32) | seq[p + n - 1];
    };
    // The lookups miss the cache on a long text; asking for the slot a few
    // windows ahead overlaps the waits.
    constexpr std::size_t kAhead = 8;
    std::array<std::optional<std::uint64_t>, kAhead> ahead;
    for (std::size_t k = 0; k < live.size() && k < kAhead; ++k) ahead[k] = keyAt(live[k]);
    for (std::size_t k = 0; k < live.size(); ++k) {
      const std::uint32_t p = live[k];
      const std::optional<std::uint64_t> current = ahead[k % kAhead];
      if (k + kAhead < live.size()) {
        ahead[k % kAhead] = keyAt(live[k + kAhead]);
        if (ahead[k % kAhead]) index.prefetch(*ahead[k % kAhead]);
      }
      if (!current) continue;
      const std::uint64_t key = *current;
      if (p >= titleStart) {
        ids[p] = index.lookup(key);
        if (ids[p] < 0) continue;
        grams[static_cast<std::size_t>(ids[p])].inTitle = true;
      } else {
        ids[p] = index.id(key);
        if (static_cast<std::size_t>(ids[p]) == grams.size()) grams.push_back({0, p, false, false});
        ++grams[static_cast<std::size_t>(ids[p])].count;
      }
      assigned.push_back(p);
    }
    if (n == 2)
      unitsOfPairs(seq, starts, ids, static_cast<int>(grams.size()), sentences, title,
                   result.units);
    // A run of n characters repeated as often as its prefix or suffix of
    // n - 1 absorbs them, unless what it adds is a function character.
    if (n > 2) {
      for (const std::uint32_t p : assigned) {
        if (p >= titleStart) break;
        const Gram& g = grams[static_cast<std::size_t>(ids[p])];
        if (g.count < 2) continue;
        Gram& prefix = previousGrams[static_cast<std::size_t>(previousIds[p])];
        Gram& suffix = previousGrams[static_cast<std::size_t>(previousIds[p + 1])];
        if (!isChineseFunctionChar(seq[p + n - 1]) && prefix.count == g.count)
          prefix.absorbed = true;
        if (!isChineseFunctionChar(seq[p]) && suffix.count == g.count) suffix.absorbed = true;
      }
      collect(n - 1);
    }
    live.clear();
    for (const std::uint32_t p : assigned)
      if (grams[static_cast<std::size_t>(ids[p])].count >= 2 && p + n < size && seq[p + n] != 0)
        live.push_back(p);
    for (const std::uint32_t p : previousAssigned) previousIds[p] = -1;
    std::swap(ids, previousIds);
    std::swap(grams, previousGrams);
    std::swap(assigned, previousAssigned);
  }
  // Runs of the last level reached before the longest: none is longer.
  if (level >= 2 && level <= kLongestChineseTerm) collect(level);
  // A text without two ideographs in a row has no pair and no level.
  if (level < 2) unitsOfPairs(seq, starts, ids, 0, sentences, title, result.units);
  sortTerms(terms, first, length);
  return result;
}

}  // namespace abrivo::news
