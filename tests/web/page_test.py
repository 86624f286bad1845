#!/usr/bin/python3
"""The one-file page (build/web/abrivo.html) opened from file:// in headless
Chromium, as someone who downloaded it would: it runs offline with Ctrl+Enter
and gives abrivo-cli's summary; results go stale when the article changes; the
article view marks the summary's sentences and the keywords; the summary is
copied and saved; every text is readable in the light and the dark scheme; the
layout uses a wide screen and fits a phone. Writes the README's pictures of
the page: docs/web.png, web-dark.png, web-phone.png and web-phone-dark.png.

Usage: page_test.py ABRIVO_CLI"""
import os
import pathlib
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import cli_result, sample, check  # noqa: E402
from cdp import ROOT, Browser, wait_until  # noqa: E402

PAGE = pathlib.Path(ROOT, "build", "web", "abrivo.html").as_uri()

# The contrast of each shown text against the colour behind it, by the WCAG
# formula; the ground is the first ancestor with an opaque background.
CONTRASTS = r"""(() => {
  const rgb = (c) => c.match(/[\d.]+/g).map(Number);
  const lum = (c) => {
    const [r, g, b] = rgb(c).slice(0, 3).map((v) => {
      v /= 255;
      return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const ground = (e) => {
    for (; e; e = e.parentElement) {
      const c = getComputedStyle(e).backgroundColor;
      if (rgb(c)[3] !== 0) return c;
    }
    return getComputedStyle(document.documentElement).backgroundColor;
  };
  const ratio = (a, b) => {
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  const shown = [...document.querySelectorAll(
      "#client input[type=text], #client textarea, #client select, #client button, #open," +
      " #keywords, #stale, #标签2, #标签4, .check, #原文视图, #原文视图 mark, #原文视图 .keyword")]
    .filter((e) => e.getClientRects().length && getComputedStyle(e).visibility !== "hidden");
  return shown.map((e) => [e.id || e.className || e.tagName,
                           getComputedStyle(e).color, ground(e),
                           ratio(getComputedStyle(e).color, ground(e))]);
})()"""


def value(browser, element_id):
    return browser.evaluate(f"document.getElementById('{element_id}').value")


def text(browser, element_id):
    return browser.evaluate(f"document.getElementById('{element_id}').textContent")


def ctrl_enter(browser):
    for kind in ("rawKeyDown", "keyUp"):
        browser.send("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                     windowsVirtualKeyCode=13, modifiers=2)


def run(browser, press=None):
    runs = browser.evaluate("window.abrivo.runs")
    (press or ctrl_enter)(browser)
    wait_until(lambda: browser.evaluate(f"window.abrivo.runs > {runs} && "
                                        "window.abrivo.engine === 'ready'"), "the summary")


def letters(s):
    return "".join(c.lower() for c in s if c.isalnum())


def set_scheme(browser, scheme):
    browser.send("Emulation.setEmulatedMedia",
                 features=[{"name": "prefers-color-scheme", "value": scheme}])


def check_contrast(browser, what):
    low = [c for c in browser.evaluate(CONTRASTS) if c[3] < 4.5]
    check(f"texts below 4.5:1 ({what})", low, [])


def main():
    cli = sys.argv[1]
    browser = None
    downloads = tempfile.mkdtemp(prefix="abrivo-downloads-")
    try:
        browser = Browser(width=1366, height=768)
        browser.open(PAGE)

        # From file://, offline, Ctrl+Enter runs and gives abrivo-cli's summary.
        check("protocol", browser.evaluate("location.protocol"), "file:")
        browser.evaluate("document.getElementById('内容框').focus()")
        run(browser)
        default = cli_result(sample(1, "title"), sample(1, "article"), 0)
        check("file:// run", (value(browser, "编辑框1"), text(browser, "标签2"),
                              text(browser, "keywords")), default)
        urls = {e["params"]["request"]["url"] for e in browser.events
                if e["method"] == "Network.requestWillBeSent"}
        check("requests beyond the file", sorted(u for u in urls
                                                  if not u.startswith(("file:", "data:", "blob:"))),
              [])

        # The article view: the summary's sentences marked, and nothing else;
        # the keywords marked; switched off and back; a click returns to editing.
        assert browser.evaluate("!document.getElementById('原文视图').hidden")
        marked = browser.evaluate(
            "[...document.querySelectorAll('#原文视图 mark')].map(m => m.textContent).join('')")
        check("marked sentences", letters(marked), letters(default[0]))
        keywords = browser.evaluate(
            "[...new Set([...document.querySelectorAll('#原文视图 .keyword')]"
            ".map(k => k.textContent))]")
        assert keywords and all(k in default[2] for k in keywords), keywords
        check("view text", text(browser, "原文视图"), sample(1, "article"))
        browser.click("标出摘要句")
        assert browser.evaluate("document.getElementById('原文视图').hidden")
        browser.click("标出摘要句")
        assert browser.evaluate("!document.getElementById('原文视图').hidden")
        browser.screenshot(os.path.join(ROOT, "docs", "web.png"))
        set_scheme(browser, "dark")
        browser.screenshot(os.path.join(ROOT, "docs", "web-dark.png"))
        set_scheme(browser, "light")

        # Side by side on a wide screen, in a sans-serif font.
        rects = browser.evaluate(
            "['内容框','编辑框1'].map(id => document.getElementById(id).getBoundingClientRect())"
            ".map(r => [r.left, r.right, r.top])")
        assert rects[0][1] <= rects[1][0] and abs(rects[0][2] - rects[1][2]) < 1, rects
        assert rects[1][1] - rects[0][0] > 1200, rects
        font = browser.evaluate("getComputedStyle(document.getElementById('内容框')).fontFamily")
        assert font.endswith("sans-serif"), font

        # Copy and save.
        browser.send("Browser.grantPermissions",
                     permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        browser.click("复制摘要")
        check("copied summary", browser.evaluate("navigator.clipboard.readText()"), default[0])
        browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        browser.click("保存摘要")
        saved = pathlib.Path(downloads, "摘要.txt")
        wait_until(lambda: saved.exists() and saved.stat().st_size > 0, "the saved summary")
        time.sleep(0.2)
        check("saved summary", saved.read_bytes(), (default[0] + "\n").encode("utf-8"))

        # A click in the view returns to the box, ready for typing.
        browser.click("原文视图")
        assert browser.evaluate("document.getElementById('原文视图').hidden")
        check("focus", browser.evaluate("document.activeElement.id"), "内容框")

        # Nothing stale: a loaded sample shows from its top, with the results
        # before greyed and marked; a run replaces them; an edit marks them.
        browser.evaluate("document.getElementById('内容框').scrollTop = 300")
        browser.click("按钮2")
        check("sample two", value(browser, "内容框"), sample(2, "article"))
        check("article scrolled to the top", browser.evaluate(
            "document.getElementById('内容框').scrollTop"), 0)
        check("stale after a sample", browser.evaluate(
            "[window.abrivo.stale, document.getElementById('stale').hidden,"
            " document.getElementById('编辑框1').value]"), [True, False, ""])
        check_contrast(browser, "light, stale")
        set_scheme(browser, "dark")
        check_contrast(browser, "dark, stale")
        set_scheme(browser, "light")
        run(browser, lambda b: b.click("摘要"))
        check("after a new run", browser.evaluate(
            "[window.abrivo.stale, document.getElementById('stale').hidden]"), [False, True])
        check("sample two's run", (value(browser, "编辑框1"), text(browser, "标签2")),
              cli_result(sample(2, "title"), sample(2, "article"), 0)[:2])
        browser.click("原文视图")
        browser.send("Input.insertText", text="新")
        check("stale after an edit", browser.evaluate("window.abrivo.stale"), True)

        # Readable in both schemes: the dark summary is a red.
        run(browser)
        check_contrast(browser, "light")
        set_scheme(browser, "dark")
        check_contrast(browser, "dark")
        red = browser.evaluate("getComputedStyle(document.getElementById('编辑框1')).color")
        r, g, b = (int(x) for x in red[red.index("(") + 1:-1].split(",")[:3])
        assert r > 1.6 * max(g, b), red

        # A phone: nothing wider than the screen, boxes full width.
        browser.send("Emulation.setDeviceMetricsOverride", width=390, height=844,
                     deviceScaleFactor=2, mobile=True)
        browser.click("按钮3")
        run(browser, lambda b: b.click("摘要"))
        layout = browser.evaluate(
            "(() => { const w = document.documentElement.clientWidth;"
            " const ids = ['标题框','按钮1','组合框1','摘要','内容框','编辑框1','按钮2','按钮3',"
            " '标签2','复制摘要','保存摘要'];"
            " const r = id => document.getElementById(id).getBoundingClientRect();"
            " return {width: w, scroll: document.documentElement.scrollWidth,"
            "   outside: ids.filter(id => r(id).right > w + 0.5 || r(id).left < 0),"
            "   box: r('内容框').width}; })()")
        check("phone layout: page width", layout["scroll"], layout["width"])
        check("phone layout: controls outside the screen", layout["outside"], [])
        assert layout["box"] > 0.9 * layout["width"], layout
        check_contrast(browser, "dark, phone")
        browser.screenshot(os.path.join(ROOT, "docs", "web-phone-dark.png"))
        set_scheme(browser, "light")
        check_contrast(browser, "light, phone")
        browser.screenshot(os.path.join(ROOT, "docs", "web-phone.png"))
        print("page: the one-file page from file:// equals abrivo-cli; Ctrl+Enter, article view, "
              "stale results, copy, save, contrast in both schemes, wide and phone layouts "
              "checked")
    finally:
        if browser:
            browser.close()


if __name__ == "__main__":
    main()
