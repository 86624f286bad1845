// Finding the summary's sentences in the article as the page does, with the
// engine's normalised sentences; the same cases as the window's
// (tests/gui/reading_test.cpp).
//
// Usage: node sentences_test.mjs WEB_DIR
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const { locateSentences } =
  await import(pathToFileURL(join(resolve(process.argv[2]), "sentences.mjs")));

const cases = [
  ["Chinese", "第一句话在这里。第二句话是摘要。“第三句引语。”第四句。",
   ["第二句话是摘要。", "第三句引语。”"], ["第二句话是摘要。", "“第三句引语。”"]],
  ["English, normalised",
   "Calder Bay's council voted on Tuesday.\nThe station opens in 2027, it said.",
   ["Calder Bay is council voted on Tuesday.", "The station opens in 2027, it  said."],
   ["Calder Bay's council voted on Tuesday.", "The station opens in 2027, it said."]],
  ["a lead-in cut off", "据报道，该县共建成食堂十二家。其余正在建设。",
   ["该县共建成食堂十二家。"], ["该县共建成食堂十二家。"]],
  ["the same sentence twice: in order", "好消息来了。坏消息也来了。好消息来了。",
   ["坏消息也来了。", "好消息来了。"], ["坏消息也来了。", "好消息来了。"]],
  ["not in the article", "今天天气很好。", ["完全不同的一段文字内容。", ""], []],
];
for (const [what, article, sentences, found] of cases) {
  const spans = locateSentences(article, sentences);
  assert.deepEqual(spans.map((s) => article.slice(s.start, s.end)), found, what);
}
const twice = "好消息来了。坏消息也来了。好消息来了。";
assert.equal(locateSentences(twice, ["坏消息也来了。", "好消息来了。"])[1].start,
             twice.lastIndexOf("好消息"));
console.log(`sentences: ${cases.length} cases found as the window finds them`);
