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

// The modules, in the order they import each other, as one script: each in
// a function of its own that returns its exports, so that their top-level
// names never meet; an import of one becomes a destructuring of its exports.
const moduleNames = ["samples.mjs", "sentences.mjs", "textfile.mjs", "page.mjs"];
const variable = (name) => "module_" + name.replace(/\W/g, "_");
const modules = moduleNames.map((name) => {
  const exported = [];
  const code = read(join(pageDir, name))
    .replace(/^import\s*(\{[^}]*\})\s*from\s*"\.\/([^"]+)";[ \t]*$/gm,
             (_, names, from) => `const ${names} = ${variable(from)};`)
    .replace(/^export\s+((?:async\s+)?function\*?|const|let|class)\s+([\w$]+)/gm,
             (_, kind, id) => {
               exported.push(id);
               return `${kind} ${id}`;
             });
  if (/^\s*(import|export)\b/m.test(code)) throw new Error(`${name}: an import or export left`);
  return `// ${name}\nconst ${variable(name)} = (() => {\n${code}\nreturn { ${exported.join(", ")} };\n})();\n`;
});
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
