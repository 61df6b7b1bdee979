// The rows of a long table that are drawn: those in view of its scrolling box and a margin around
// them. Every row has one fixed height; spacers above and below keep the box's full scroll height.
import { useState, type UIEvent } from 'react';

export interface RowWindow {
  first: number;
  last: number;
  /** Heights of the spacer rows above and below the drawn ones. */
  above: number;
  below: number;
  onScroll: (event: UIEvent<HTMLElement>) => void;
}

export function useRowWindow(count: number, rowHeight: number, viewHeight: number, overscan = 60): RowWindow {
  const [scrollTop, setScrollTop] = useState(0);
  const first = Math.max(0, Math.min(count, Math.floor(scrollTop / rowHeight) - overscan));
  const last = Math.min(count, Math.ceil((scrollTop + viewHeight) / rowHeight) + overscan);
  return {
    first,
    last,
    above: first * rowHeight,
    below: (count - last) * rowHeight,
    onScroll: (event) => setScrollTop(event.currentTarget.scrollTop),
  };
}
