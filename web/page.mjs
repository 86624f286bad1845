// The page: the window's controls, the engine in a worker (worker.js), and
// what the page adds: results marked stale when the article changes, the
// summary copied or saved, and the article view with the summary's
// sentences and the keywords marked.
import { samples } from "./samples.mjs";
import { locateSentences, showArticle } from "./sentences.mjs";
import { decodeTextFile, firstLine, kMaxFileBytes } from "./textfile.mjs";

const $ = (id) => document.getElementById(id);
const title = $("标题框");
const article = $("内容框");
const length = $("组合框1");
const newsMethod = $("新闻方法");
const output = $("编辑框1");
const status = $("标签2");
const keywords = $("keywords");
const view = $("原文视图");
const markSentences = $("标出摘要句");
const copyButton = $("复制摘要");
const saveButton = $("保存摘要");

// What the tests and the measuring script read: the state of the engine
// ("loading", "ready", "running"), the numbers of workers and runs started
// and of results shown, and the times of the last run.
// Also whether the results shown are out of date ("stale"), and the spans
// of the summary's sentences in the article.
const state = { engine: "loading", workers: 0, runs: 0, results: 0, lastRun: null, stale: false,
                spans: [] };
window.abrivo = state;

let worker = null;
let runStart = 0;
let runArticle = "";   // the article of the run under way
let shown = null;      // the result shown: { article, spans, keywords }

function setEngineState(value) {
  state.engine = value;
  document.body.dataset.engine = value;
}

// The one-file page (abrivo.html) carries the engine's worker in a script
// element, started from a blob: it works from file://, where a page may not
// load a worker from a file.
function createWorker() {
  const inline = $("worker-source");
  if (!inline) return new Worker("worker.js");
  const blob = new Blob([inline.textContent], { type: "text/javascript" });
  return new Worker(URL.createObjectURL(blob));
}

function startWorker() {
  worker = createWorker();
  ++state.workers;
  setEngineState("loading");
  worker.onmessage = ({ data }) => {
    if (data.type === "ready") {
      if (state.engine === "loading") setEngineState("ready");
    } else if (data.type === "progress") {
      status.textContent = data.text;
    } else if (data.type === "result") {
      ++state.results;
      showResult(data.result);
      state.lastRun = { engineMs: data.ms, totalMs: performance.now() - runStart };
      setEngineState("ready");
    }
  };
  const pair = samples[0];
  worker.postMessage({ type: "warm-up", title: pair.title, article: pair.article, runs: 3 });
  // An engine that failed is not used again: a fresh one takes its place.
  worker.onerror = (event) => {
    status.textContent = "引擎出错：" + (event.message || "");
    worker.terminate();
    startWorker();
  };
}

// The status line of a run without a summary, by the engine's reason.
const nothingToSummarise = {
  "neither Chinese nor English text found": "无可摘要：未发现中文或英文文本",
  "no sentence long enough to summarise": "无可摘要：没有足够长的句子",
};

function showResult(result) {
  setStale(false);
  if (result.error) {
    status.textContent = result.message;
    return;
  }
  // The result has the members of abrivo-cli -f json.
  output.value = result.summary;
  status.textContent = result.reason
    ? nothingToSummarise[result.reason] ?? result.reason
    : result.status;
  keywords.textContent = result.keyword_line;
  keywords.title = result.keyword_line;
  const taken = result.sentences.filter((x) => x.selected).sort((a, b) => a.position - b.position);
  shown = { article: runArticle, keywords: result.keywords,
            spans: locateSentences(runArticle, taken.map((x) => x.text)) };
  state.spans = shown.spans;
  updateButtons();
  // Edited during the run: what came back is already out of date.
  if (article.value !== runArticle) setStale(true);
  else showView();
}

// Results that no longer describe the article are greyed and say so, until
// the next run replaces them.
function setStale(stale) {
  state.stale = stale;
  document.body.classList.toggle("stale", stale);
  $("stale").hidden = !stale;
  if (stale) hideView();
}

function markStale() {
  if (output.value || status.textContent || keywords.textContent) setStale(true);
  shown = null;
  state.spans = [];
}

// The article view: shown after a run while 标出摘要句 is on; a click or a
// key in it returns to the box for editing.
function showView() {
  if (!shown || !markSentences.checked || state.stale || shown.article !== article.value) {
    hideView();
    return;
  }
  showArticle(view, shown.article, shown.spans, shown.keywords);
  view.hidden = false;
  view.scrollTop = 0;
}

function hideView() {
  view.hidden = true;
}

function editAt(offset) {
  hideView();
  article.focus();
  article.setSelectionRange(offset, offset);
}

function offsetInView() {
  const selection = window.getSelection();
  if (!selection || !selection.rangeCount || !view.contains(selection.anchorNode)) return 0;
  const range = document.createRange();
  range.setStart(view, 0);
  range.setEnd(selection.anchorNode, selection.anchorOffset);
  return range.toString().length;
}

function updateButtons() {
  copyButton.disabled = saveButton.disabled = !output.value;
  copyButton.textContent = "复制摘要";
}

async function copySummary() {
  const text = output.value;
  if (!text) return;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Without the asynchronous clipboard (an older browser, a denied
    // permission) the box's own copy serves.
    output.focus();
    output.select();
    document.execCommand("copy");
  }
  copyButton.textContent = "已复制";
  setTimeout(() => (copyButton.textContent = "复制摘要"), 1500);
}

// A UTF-8 text file that ends with a line break, as a download.
function saveSummary() {
  const text = output.value;
  if (!text) return;
  const blob = new Blob([text.endsWith("\n") ? text : text + "\n"],
                        { type: "text/plain;charset=utf-8" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = "摘要.txt";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function runSummary() {
  // A press during a run is ignored, as in the window.
  if (state.engine === "running") return;
  output.value = "";
  keywords.textContent = "";
  updateButtons();
  runArticle = article.value;
  runStart = performance.now();
  ++state.runs;
  setEngineState("running");
  worker.postMessage({
    type: "run",
    title: title.value,
    article: article.value,
    length: length.selectedIndex,
    method: newsMethod.checked ? "news" : "classic",
  });
}

function clearAll() {
  // 清空 during a run stops it: the worker is ended and a fresh one started.
  if (state.engine === "running") {
    worker.terminate();
    startWorker();
  }
  article.value = "";
  output.value = "";
  title.value = "";
  status.textContent = "";
  keywords.textContent = "";
  keywords.title = "";
  shown = null;
  setStale(false);
  updateButtons();
}

// A new article shows from its top, with the results of the one before
// marked as out of date.
function setArticle(text) {
  article.value = text;
  article.setSelectionRange(0, 0);
  article.scrollTop = 0;
  output.value = "";
  updateButtons();
  markStale();
}

function loadSample(n) {
  const pair = samples[n - 1];
  title.value = pair.title;
  setArticle(pair.article);
}

async function openFile(file, target) {
  // The size first: a file over the limit is refused before it is read (one
  // of some GB could not even be held).
  if (file.size > kMaxFileBytes) {
    status.textContent = `${file.name}：文件有${file.size}字节，大于512MB的上限`;
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    status.textContent = `${file.name}：无法读取文件（${e.message || e.name}）`;
    return;
  }
  const decoded = decodeTextFile(bytes);
  if (decoded.error) {
    status.textContent = file.name + "：" + decoded.error;
    return;
  }
  if (target === title) {
    title.value = firstLine(decoded.text);
  } else {
    // A file holds an article only: the headline before would not fit it.
    title.value = "";
    setArticle(decoded.text);
  }
}

// Dropping a file on the headline box loads its first line; anywhere else,
// the whole file goes into the article box.
function acceptDrops() {
  let depth = 0;
  document.addEventListener("dragenter", (e) => {
    if (!e.dataTransfer.types.includes("Files")) return;
    ++depth;
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => {
    if (depth > 0 && --depth === 0) document.body.classList.remove("dragging");
  });
  document.addEventListener("dragover", (e) => {
    if (e.dataTransfer.types.includes("Files")) e.preventDefault();
  });
  document.addEventListener("drop", (e) => {
    depth = 0;
    document.body.classList.remove("dragging");
    const file = e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    openFile(file, e.target === title ? title : article);
  });
}

$("摘要").addEventListener("click", runSummary);
$("按钮1").addEventListener("click", clearAll);
$("按钮2").addEventListener("click", () => loadSample(2));
$("按钮3").addEventListener("click", () => loadSample(3));
$("file").addEventListener("change", (e) => {
  if (e.target.files[0]) openFile(e.target.files[0], article);
  e.target.value = "";
});
article.addEventListener("input", markStale);
output.addEventListener("input", updateButtons);
copyButton.addEventListener("click", copySummary);
saveButton.addEventListener("click", saveSummary);
markSentences.addEventListener("change", showView);
view.addEventListener("mouseup", () => {
  // A selection being made is left alone, so that text can be copied.
  if (!window.getSelection().isCollapsed) return;
  editAt(offsetInView());
});
view.addEventListener("keydown", (e) => {
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  if (e.key.length === 1 || e.key === "Enter" || e.key === "Backspace" || e.key === "Delete") {
    e.preventDefault();
    editAt(0);
  }
});
// Ctrl+Enter (or Cmd+Enter) starts a run from anywhere, as in the window.
document.addEventListener("keydown", (e) => {
  if ((e.ctrlKey || e.metaKey) && e.key === "Enter") {
    e.preventDefault();
    runSummary();
  }
});
acceptDrops();
loadSample(1);
startWorker();
// Served over http(s), the page keeps its files for use without the server;
// the one-file page needs no server at all.
if ("serviceWorker" in navigator && location.protocol.startsWith("http") && !$("worker-source"))
  navigator.serviceWorker.register("sw.js").catch(() => {});
