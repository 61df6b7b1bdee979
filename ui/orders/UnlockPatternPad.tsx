// The 3x3 unlock-pattern pad: dots in the order drawn, each at most once.
import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { DOTS, PAD_SIZE, dotCentre, extendPattern, hitDot, toPadUnits } from './patternGeometry';

export interface UnlockPatternPadProps {
  value?: number[];
  onChange: (pattern: number[]) => void;
  readOnly?: boolean;
}

const NO_PATTERN: number[] = [];

export function UnlockPatternPad({ value = NO_PATTERN, onChange, readOnly = false }: UnlockPatternPadProps) {
  const [pattern, setPattern] = useState<number[]>(value);
  // The one pointer that draws; others (a second finger) are ignored until it lifts.
  const drawingPointer = useRef<number | null>(null);
  const patternRef = useRef(pattern);
  patternRef.current = pattern;

  useEffect(() => { setPattern(value); }, [value]);

  useEffect(() => {
    const stop = (event: globalThis.PointerEvent) => {
      if (event.pointerId === drawingPointer.current) drawingPointer.current = null;
    };
    window.addEventListener('pointerup', stop);
    window.addEventListener('pointercancel', stop);
    return () => {
      window.removeEventListener('pointerup', stop);
      window.removeEventListener('pointercancel', stop);
    };
  }, []);

  const dotAt = (event: PointerEvent<SVGSVGElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    const { x, y } = toPadUnits(event.clientX - box.left, event.clientY - box.top, box.width, box.height);
    return hitDot(x, y);
  };

  const report = (next: number[]) => {
    patternRef.current = next;
    setPattern(next);
    onChange(next);
  };

  const handleDown = (event: PointerEvent<SVGSVGElement>) => {
    // A new press of the same pointer means its release was lost (outside the window): start over.
    if (readOnly || (drawingPointer.current !== null && drawingPointer.current !== event.pointerId)) return;
    const dot = dotAt(event);
    if (dot === null) return;
    event.preventDefault();
    drawingPointer.current = event.pointerId;
    // Touch pointers are captured by the pad implicitly; release so a mouse can leave and come back.
    if (event.currentTarget.hasPointerCapture?.(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
    report([dot]);
  };

  const handleMove = (event: PointerEvent<SVGSVGElement>) => {
    if (readOnly || event.pointerId !== drawingPointer.current) return;
    const next = extendPattern(patternRef.current, dotAt(event));
    if (next) report(next);
  };

  const points = pattern.map((dot) => dotCentre(dot));
  return (
    <div className="flex flex-col items-center gap-2">
      <div className="flex w-full items-center justify-between">
        <span className="text-sm font-semibold text-slate-200">{readOnly ? 'Patrón Registrado' : 'Dibujar Patrón (3x3)'}</span>
        {!readOnly && (
          <button type="button" className="rounded px-2 py-0.5 text-xs text-sky-300 hover:bg-slate-800" onClick={() => report([])}>
            Limpiar
          </button>
        )}
      </div>
      <svg
        data-testid="unlock-pattern-pad"
        viewBox={`0 0 ${PAD_SIZE} ${PAD_SIZE}`}
        className="rounded-xl bg-slate-950"
        style={{ width: '13rem', height: '13rem', touchAction: 'none', cursor: readOnly ? 'default' : 'crosshair' }}
        onPointerDown={handleDown}
        onPointerMove={handleMove}
        onPointerUp={(event) => { if (event.pointerId === drawingPointer.current) drawingPointer.current = null; }}
      >
        {points.length >= 2 && (
          <polyline
            points={points.map((p) => `${p.x},${p.y}`).join(' ')}
            fill="none" stroke="#0284C7" strokeWidth={6} strokeLinecap="round" strokeLinejoin="round"
          />
        )}
        {DOTS.map((dot) => {
          const { x, y } = dotCentre(dot);
          const place = pattern.indexOf(dot);
          const active = place >= 0;
          return (
            <g key={dot}>
              <circle cx={x} cy={y} r={18} fill={active ? '#0369A1' : '#1E293B'} stroke={active ? '#38BDF8' : '#334155'} strokeWidth={active ? 3 : 2} />
              <circle cx={x} cy={y} r={6} fill={active ? '#FFFFFF' : '#64748B'} />
              {active && (
                <text x={x} y={y - 22} textAnchor="middle" fontSize={12} fontWeight="bold" fontFamily="monospace" fill="#38BDF8">
                  {place + 1}
                </text>
              )}
            </g>
          );
        })}
      </svg>
      <p className="text-xs text-slate-400">
        {pattern.length > 0 ? `Secuencia: ${pattern.join(' ➔ ')}` : 'Sin patrón configurado'}
      </p>
    </div>
  );
}
