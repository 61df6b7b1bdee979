// The Linux host draws the page without the GPU, and WebKit's software drawing paints no
// `backdrop-filter`: the dark layers under the lock screen, the wizard and the dialogs would come
// out dark but not blurred. There, what lies behind each such layer is blurred itself with a plain
// `filter`, which software drawing does paint. Layers are known by their backdrop-blur class and
// come and go with their dialogs, so the marks follow the page's changes.

const LAYER = '[class*="backdrop-blur"]';
/** Set on each element drawn behind an open blurred layer; the style sheet blurs it. */
const BEHIND_LAYER = 'data-behind-layer';

const holdsLayer = (element: Element) => element.matches(LAYER) || element.querySelector(LAYER) !== null;

/**
 * The elements behind the open blurred layers: the siblings of each layer and of each of its
 * ancestors up to `root`, leaving out any that is or holds a layer (a layer over another leaves
 * the one beneath sharp rather than blurring the one on top).
 */
function elementsBehindLayers(root: Element): Set<Element> {
  const behind = new Set<Element>();
  for (const layer of root.querySelectorAll(LAYER)) {
    for (let node: Element = layer; node !== root && node.parentElement !== null; node = node.parentElement) {
      for (const sibling of node.parentElement.children) {
        if (sibling !== node && !holdsLayer(sibling)) behind.add(sibling);
      }
    }
  }
  return behind;
}

/** Keeps the marks on what lies behind the open layers under `root` until the returned stop. */
export function startBlurBehindLayers(root: Element = document.body): () => void {
  let marked = new Set<Element>();
  const update = () => {
    const next = elementsBehindLayers(root);
    for (const element of marked) if (!next.has(element)) element.removeAttribute(BEHIND_LAYER);
    for (const element of next) if (!marked.has(element)) element.setAttribute(BEHIND_LAYER, '');
    marked = next;
  };
  // While a layer is open any change may add something behind it; otherwise only a new layer matters.
  const observer = new MutationObserver((records) => {
    const layerAdded = () => records.some((record) =>
      [...record.addedNodes].some((node) => node instanceof Element && holdsLayer(node)));
    if (marked.size > 0 || layerAdded()) update();
  });
  observer.observe(root, { childList: true, subtree: true });
  update();
  return () => {
    observer.disconnect();
    for (const element of marked) element.removeAttribute(BEHIND_LAYER);
    marked = new Set();
  };
}
