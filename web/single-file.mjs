// Writes the one-file page: index.html with the style sheet, the page's
// modules and the engine's worker (glue and WebAssembly in one script) inside
// it, so that it works opened from file://, where a page can load neither
// modules, workers nor the .wasm from files.
//
//   node single-file.mjs PAGE_DIR ENGINE_JS OUTPUT
//
// PAGE_DIR holds the served page; ENGINE_JS is the engine built with
// emscripten's SINGLE_FILE.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [pageDir, engineJs, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");

// A script's text may not hold "</script"; in JavaScript "<\/script" means
// the same wherever it can occur (strings, regular expressions, comments).
const inScript = (text) => text.replace(/<\/script/gi, "<\\/script");

// The modules in the order they import each other, joined into one module:
// imports of the page's own modules dropped, exports made plain.
const modules = ["samples.mjs", "sentences.mjs", "textfile.mjs", "page.mjs"].map((name) =>
  `// ${name}\n` +
  read(join(pageDir, name))
    .replace(/^import\s[^;]*from\s+"\.\/[^"]+";\s*$/gm, "")
    .replace(/^export\s+/gm, ""));
const worker = read(engineJs) + "\n" +
  read(join(pageDir, "worker.js")).replace(/^importScripts\([^)]*\);\s*$/m, "");
const icon = Buffer.from(read(join(pageDir, "icon.svg"))).toString("base64");

let html = read(join(pageDir, "index.html"));
const replaceOnce = (from, to) => {
  if (!html.includes(from)) throw new Error(`index.html lacks ${from}`);
  html = html.replace(from, () => to);
};
replaceOnce('<link rel="icon" href="icon.svg" type="image/svg+xml">',
            `<link rel="icon" href="data:image/svg+xml;base64,${icon}" type="image/svg+xml">`);
replaceOnce('<link rel="stylesheet" href="style.css">',
            `<style>\n${read(join(pageDir, "style.css"))}</style>`);
replaceOnce('<script type="module" src="page.mjs"></script>',
            `<script type="text/plain" id="worker-source">${inScript(worker)}</script>\n` +
            `<script type="module">\n${inScript(modules.join("\n"))}</script>`);
writeFileSync(output, html);
