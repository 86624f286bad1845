// Module.summarise(title, article, length, progress, method): abrivo_web_summarise's
// result as an object; method is "classic" (the default) or "news". The texts
// go through the heap, not the stack that ccall would use: an article may be
// far larger than the stack.
Module["summarise"] = function (title, article, length, progress, method = "classic") {
  if (method !== "classic" && method !== "news")
    return { error: "invalid-request", message: `method must be "classic" or "news"` };
  // A lone surrogate has no UTF-8 form; the engine is never handed a
  // replacement in its place.
  const wellFormed = (text) =>
    text.isWellFormed ? text.isWellFormed() : !/\p{Surrogate}/u.test(text);
  if (!wellFormed(title) || !wellFormed(article))
    return { error: "invalid-text", message: "文本含有无效的UTF-16代理字符" };
  // Each text goes with its size, so that a NUL character in it reaches the
  // engine, which drops it, as abrivo-cli does, instead of ending the text.
  const toHeap = (text) => {
    const size = lengthBytesUTF8(text);
    const ptr = _malloc(size + 1);
    stringToUTF8(text, ptr, size + 1);
    return [ptr, size];
  };
  const [titlePtr, titleSize] = toHeap(title);
  const [articlePtr, articleSize] = toHeap(article);
  try {
    return JSON.parse(UTF8ToString(_abrivo_web_summarise(titlePtr, titleSize, articlePtr,
                                                         articleSize, length, progress ? 1 : 0,
                                                         method === "news" ? 1 : 0)));
  } finally {
    _free(titlePtr);
    _free(articlePtr);
  }
};
