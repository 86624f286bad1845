// The conformance cases through the page's engine (the .wasm the page loads):
// each gives exactly the stored results and exactly what `abrivo-cli -f json`
// gives on the same headline, article and length. With the news method, the
// cases and the samples give what `abrivo-cli --method news` gives, and texts
// without a summary the same "reason".
//
// Usage: node conformance_test.mjs PAGE_DIR CONFORMANCE_JSONL ABRIVO_CLI
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { comparable, loadEngine } from "./common.mjs";

const [pageDir, casesPath, cli] = process.argv.slice(2);
const engine = await loadEngine(pageDir);
const work = mkdtempSync(join(tmpdir(), "abrivo-web-"));

// The stored results hold table cells as texts.
function stored(expected) {
  return {
    summary: expected.summary,
    status: expected.status,
    keywordLine: expected.keywords,
    terms: expected.terms.map(([term, weight]) => [term, Number(weight)]),
    sentences: expected.sentences.map(([t, rank, pos]) => [t, Number(rank), Number(pos)]),
  };
}

// abrivo-cli's JSON; its exit status 3 (nothing to summarise) still gives
// the result.
function cliResult(input, ...options) {
  const title = join(work, "title.txt");
  const article = join(work, "article.txt");
  writeFileSync(title, input.title);
  writeFileSync(article, input.content);
  const args = ["-f", "json", "-l", String(input.length), ...options, "--title-file", title,
                article];
  let out;
  try {
    out = execFileSync(cli, args, { encoding: "utf8", maxBuffer: 1 << 28, stdio: "pipe" });
  } catch (e) {
    if (e.status !== 3) throw e;
    out = e.stdout;
  }
  return JSON.parse(out);
}

function sample(n, part) {
  return readFileSync(new URL(`../../samples/${n}-${part}.txt`, import.meta.url), "utf8");
}

let cases = 0;
const failures = [];
let first = null;
try {
  for (const line of readFileSync(casesPath, "utf8").split("\n")) {
    if (!line.trim()) continue;
    const input = JSON.parse(line);
    first ??= input;
    const result = engine.summarise(input.title, input.content, input.length);
    ++cases;
    if (result.error) {
      failures.push(`${input.id}: ${result.message}`);
      continue;
    }
    const page = comparable(result);
    const language = result.language;
    for (const [source, want] of [["stored", stored(input.expected)],
                                  ["abrivo-cli", comparable(cliResult(input))]]) {
      const field = Object.keys(want).find(
          (f) => JSON.stringify(page[f]) !== JSON.stringify(want[f]));
      if (field)
        failures.push(`${input.id}: ${field} differs from ${source}\n  page: ` +
                      `${JSON.stringify(page[field]).slice(0, 300)}\n  ${source}: ` +
                      `${JSON.stringify(want[field]).slice(0, 300)}`);
    }
    if (language !== input.expected.language)
      failures.push(`${input.id}: language ${language}, stored ${input.expected.language}`);
  }

  // The news method: every tenth case, the samples at every length, and
  // texts without a summary.
  const inputs = readFileSync(casesPath, "utf8").split("\n").filter((l) => l.trim())
    .map((l) => JSON.parse(l)).filter((_, i) => i % 10 === 0);
  for (const n of [1, 2, 3])
    for (const length of [-1, 0, 1, 2, 3])
      inputs.push({ id: `sample ${n} at ${length}`, title: sample(n, "title").trimEnd(),
                    content: sample(n, "article"), length });
  inputs.push({ id: "digits", title: "", content: "12345 67890", length: 0 });
  inputs.push({ id: "empty", title: "", content: "", length: 0 });
  for (const input of inputs) {
    const result = engine.summarise(input.title, input.content, input.length, "news");
    const want = cliResult(input, "--method", "news");
    const [page, cliNews] = [comparable(result), comparable(want)];
    const field = Object.keys(cliNews).find(
        (f) => JSON.stringify(page[f]) !== JSON.stringify(cliNews[f]));
    if (field)
      failures.push(`${input.id} (news): ${field} differs from abrivo-cli\n  page: ` +
                    `${JSON.stringify(page[field]).slice(0, 300)}\n  abrivo-cli: ` +
                    `${JSON.stringify(cliNews[field]).slice(0, 300)}`);
    if (result.reason !== want.reason)
      failures.push(`${input.id} (news): reason ${result.reason}, abrivo-cli ${want.reason}`);
  }
  const none = engine.summarise("", "12345 67890", 0);
  assert.equal(none.reason, "neither Chinese nor English text found");
  assert.equal(engine.summarise("", "Hello there.", 0).reason,
               "no sentence long enough to summarise");
  assert.equal(engine.summarise("", "x", 0, "fast").error, "invalid-request");
  // NUL characters are dropped and the rest kept, as abrivo-cli drops them:
  // the text is not cut at the first one.
  const withNul = { ...first, content: first.content.replace(/([。.])/g, "$1\0") };
  assert.ok(withNul.content.includes("\0"));
  const result = engine.summarise(withNul.title, withNul.content, withNul.length);
  assert.deepEqual(comparable(result), stored(first.expected), "NUL characters in the article");
  assert.deepEqual(comparable(result), comparable(cliResult(withNul)), "NUL as abrivo-cli reads it");
} finally {
  rmSync(work, { recursive: true, force: true });
}
assert.deepEqual(failures, [], failures.slice(0, 10).join("\n"));
assert.equal(cases, 100, "the fixture holds 100 cases");
console.log(`conformance: ${cases} cases through the wasm engine equal the stored results ` +
            `and abrivo-cli -f json; news runs equal abrivo-cli --method news`);
