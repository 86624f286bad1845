// Where the summary's sentences lie in the article, and the article view
// that shows them. The engine keeps its sentences after normalising them
// ("Bay's" becomes "Bay is", a line break a full stop, a lead-in may be cut),
// so a sentence is found by its letters and digits only, anchored by its
// first and last few of them; the window does the same (app/SentenceSpans).
// Used by the page; tested by tests/web/sentences_test.mjs and page_test.py.

const kAnchor = 8;  // characters of an anchor; a shorter sentence is its own
const kSlide = 24;  // how far an anchor may slide past changed characters
const letterOrDigit = /[\p{L}\p{N}]/u;
const opens = /[\p{Ps}\p{Pi}]/u;
const closes = /[\p{P}\p{S}]/u;

// The letters and digits of a text, folded (case, full-width forms), with
// the index of each in the text (in UTF-16 units).
function keyOf(text) {
  let chars = "";
  const positions = [];
  for (let i = 0; i < text.length; ++i) {
    let c = text[i];
    const code = c.charCodeAt(0);
    if (code >= 0xff01 && code <= 0xff5e) c = String.fromCharCode(code - 0xfee0);
    if (!letterOrDigit.test(c)) continue;
    chars += c.toLowerCase().length === 1 ? c.toLowerCase() : c;
    positions.push(i);
  }
  return { chars, positions };
}

// The spans {start, end} of sentences (in article order) in article; a
// sentence that cannot be found is left out.
export function locateSentences(article, sentences) {
  const text = keyOf(article);
  const spans = [];
  let from = 0;
  for (const sentence of sentences) {
    const key = keyOf(sentence).chars;
    if (!key) continue;
    const anchor = Math.min(kAnchor, key.length);
    const slides = Math.min(kSlide, key.length - anchor);
    let start = -1;
    for (let offset = 0; offset <= slides && start < 0; ++offset) {
      const at = text.chars.indexOf(key.substr(offset, anchor), from);
      if (at >= 0) start = Math.max(from, at - offset);
    }
    if (start < 0) continue;
    let end = -1;
    for (let offset = 0; offset <= slides && end < 0; ++offset) {
      const at = text.chars.indexOf(key.substr(key.length - anchor - offset, anchor), start);
      if (at >= 0) end = Math.min(text.chars.length, at + anchor + offset);
    }
    if (end <= start || end - start > 2 * key.length + kSlide) continue;
    const span = { start: text.positions[start], end: text.positions[end - 1] + 1 };
    while (span.start > 0 && opens.test(article[span.start - 1])) --span.start;
    while (span.end < article.length) {
      const c = article[span.end];
      if (letterOrDigit.test(c) || /\s/.test(c) || !closes.test(c) || opens.test(c)) break;
      ++span.end;
    }
    spans.push(span);
    from = end;
  }
  return spans;
}

// Fills view with article: the spans as <mark> elements, the keywords as
// <b class="keyword"> wherever they occur.
export function showArticle(view, article, spans, keywords) {
  const words = keywords.filter((w) => w).sort((a, b) => b.length - a.length);
  const pattern = words.length
    ? new RegExp(words.map((w) => w.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("|"), "giu")
    : null;
  const addText = (parent, text) => {
    if (!pattern) {
      parent.append(text);
      return;
    }
    let last = 0;
    for (const match of text.matchAll(pattern)) {
      parent.append(text.slice(last, match.index));
      const b = document.createElement("b");
      b.className = "keyword";
      b.textContent = match[0];
      parent.append(b);
      last = match.index + match[0].length;
    }
    parent.append(text.slice(last));
  };
  view.replaceChildren();
  let at = 0;
  for (const span of spans) {
    addText(view, article.slice(at, span.start));
    const mark = document.createElement("mark");
    addText(mark, article.slice(span.start, span.end));
    view.append(mark);
    at = span.end;
  }
  addText(view, article.slice(at));
}
