// Contrast of every visible text of the page (or of one part of it) as the reader sees it: the text's
// own colour against the colour behind it, found by walking up the ancestors to the first opaque
// background and blending the semi-transparent ones (and the text's own transparency) over it.
// Gradients count with their worst colour. Colours are read through a canvas, so any colour syntax
// the engine computes (oklch, color-mix, ...) comes out as sRGB. Texts of disabled controls are left
// out, as the contrast rules leave them out, and so are logotypes (an element with the role "img"). Runs in any page: the host's view or Chromium.
//
//   const report = await host.evaluate(contrastReport('[data-testid=workshop-settings-modal]'));
//   report = { checked, failures: [{ text, ratio, need, color, background }] }

/** The page-side expression: the report for the texts under `rootSelector` (default: the whole body). */
export function contrastReport(rootSelector = 'body') {
  return `(${pageSideReport.toString()})(${JSON.stringify(rootSelector)}, ${contrastRatio.toString()})`;
}

/** WCAG contrast ratio of two opaque sRGB colours given as { r, g, b } (0-255). */
export function contrastRatio(a, b) {
  const channel = (value) => {
    const c = value / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const luminance = ({ r, g, b }) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

/** One line per failing text, for messages. */
export function describeFailures(failures) {
  return failures.map((f) => `  ${f.ratio.toFixed(2)}:1 < ${f.need}  "${f.text}"  ${f.color} on ${f.background}`).join('\n');
}

function pageSideReport(rootSelector, ratio) {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const ink = canvas.getContext('2d', { willReadFrequently: true });
  const parse = (css) => {
    ink.clearRect(0, 0, 1, 1);
    ink.fillStyle = '#000';
    ink.fillStyle = css;
    ink.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = ink.getImageData(0, 0, 1, 1).data;
    return { r, g, b, a: a / 255 };
  };
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  const hex = ({ r, g, b }) => `#${[r, g, b].map((v) => Math.round(v).toString(16).padStart(2, '0')).join('')}`;
  const COLOUR = /(?:rgba?|hsla?|oklch|oklab|lab|lch|color)\([^()]*\)|#[0-9a-f]{3,8}\b/gi;

  // The backgrounds an element may stand on: one per colour of a gradient, else its plain colour.
  const backgroundsOf = (element) => {
    const style = getComputedStyle(element);
    const gradient = style.backgroundImage.includes('gradient') ? style.backgroundImage.match(COLOUR) ?? [] : [];
    return gradient.length > 0 ? gradient.map(parse) : [parse(style.backgroundColor)];
  };
  // Every colour the text may stand on: each ancestor's backgrounds blended over what is below.
  const behind = (element) => {
    const layers = [];
    for (let node = element; node; node = node.parentElement) {
      const options = backgroundsOf(node).filter((c) => c.a > 0);
      if (options.length > 0) layers.push(options);
      if (options.length > 0 && options.every((c) => c.a >= 1)) break;
    }
    let results = [{ r: 255, g: 255, b: 255, a: 1 }];
    for (const options of layers.reverse()) {
      results = options.flatMap((top) => results.map((bottom) => over(top, bottom)));
    }
    return results;
  };
  const opacityOf = (element) => {
    let opacity = 1;
    for (let node = element; node; node = node.parentElement) opacity *= Number(getComputedStyle(node).opacity);
    return opacity;
  };
  const visible = (element, text) => {
    const range = document.createRange();
    range.selectNodeContents(text);
    const box = range.getBoundingClientRect();
    if (box.width < 2 || box.height < 2) return false;
    const style = getComputedStyle(element);
    return style.visibility === 'visible' && opacityOf(element) > 0.05;
  };

  const root = document.querySelector(rootSelector);
  const failures = [];
  let checked = 0;
  if (!root) return { checked, failures, missing: rootSelector };
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    const element = text.parentElement;
    if (!element || text.textContent.trim() === '' || element.closest('script,style,option,[hidden]')) continue;
    if (element.closest(':disabled,[aria-disabled="true"],[role="img"]')) continue;
    if (!visible(element, text)) continue;
    const style = getComputedStyle(element);
    if (style.backgroundClip === 'text' || style.webkitBackgroundClip === 'text') continue;
    const own = parse(style.webkitTextFillColor || style.color);
    const colour = { ...own, a: own.a * opacityOf(element) };
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    const need = large ? 3 : 4.5;
    checked += 1;
    const worst = behind(element)
      .map((background) => ({ background, value: ratio(over(colour, background), background) }))
      .sort((a, b) => a.value - b.value)[0];
    if (worst.value < need) {
      failures.push({
        text: text.textContent.trim().slice(0, 50), ratio: Math.round(worst.value * 100) / 100, need,
        color: hex(over(colour, worst.background)), background: hex(worst.background),
      });
    }
  }
  return { checked, failures };
}
