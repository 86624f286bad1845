// Loading the built engine in node, and the fields of its results that the
// node tests of the page's engine compare.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";

export async function loadEngine(dir) {
  const pageDir = resolve(dir);
  const require = createRequire(import.meta.url);
  const createAbrivo = require(join(pageDir, "abrivo.js"));
  // Handing over the bytes keeps the glue from fetching the .wasm.
  const module = await createAbrivo({ wasmBinary: readFileSync(join(pageDir, "abrivo.wasm")) });
  const decode = module.cwrap("abrivo_web_decode_hex", "string", ["string", "number"]);
  return {
    module,
    summarise: (title, article, length, method = "classic") =>
      module.summarise(title, article, length, false, method),
    encodeHex: module.cwrap("abrivo_web_encode_hex", "string", ["string"]),
    decodeHex: (hex, lenient = false) => decode(hex, lenient ? 1 : 0),
  };
}

// The fields both front ends must agree on, from a result of the shape that
// the page's engine and abrivo-cli -f json both give.
export function comparable(result) {
  return {
    summary: result.summary,
    status: result.status,
    keywordLine: result.keyword_line,
    terms: result.terms.map((r) => [r.term, r.weight]),
    sentences: result.sentences.map((r) => [r.text, r.rank, r.position]),
  };
}
