// The customer's signature, drawn with mouse, finger or pen and kept as a PNG data URL.
import { useEffect, useRef, useState, type PointerEvent } from 'react';

export interface SignaturePadProps {
  value?: string;
  onChange: (dataUrl: string) => void;
  readOnly?: boolean;
}

const WIDTH = 400;
const HEIGHT = 140;

export function SignaturePad({ value = '', onChange, readOnly = false }: SignaturePadProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [signed, setSigned] = useState(value !== '');
  // The one pointer that draws; a second finger or pen is ignored until it lifts.
  const drawingPointer = useRef<number | null>(null);
  // The value this pad reported last, so its own report is not drawn back over itself.
  const reported = useRef<string | null>(null);
  const hasInk = useRef(value !== '');

  const context = () => {
    const ctx = canvasRef.current?.getContext('2d') ?? null;
    if (ctx) {
      ctx.lineWidth = 2.5;
      ctx.strokeStyle = '#38BDF8';
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
    }
    return ctx;
  };

  useEffect(() => {
    if (value === reported.current) return;
    const ctx = context();
    if (!ctx) return;
    ctx.clearRect(0, 0, WIDTH, HEIGHT);
    hasInk.current = value !== '';
    if (value === '') {
      setSigned(false);
      return;
    }
    let cancelled = false;
    const image = new Image();
    image.onload = () => {
      if (cancelled) return;
      ctx.clearRect(0, 0, WIDTH, HEIGHT);
      ctx.drawImage(image, 0, 0);
      setSigned(true);
    };
    image.src = value;
    return () => { cancelled = true; };
  }, [value]);

  const position = (event: PointerEvent<HTMLCanvasElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    return {
      x: ((event.clientX - box.left) * WIDTH) / (box.width || 1),
      y: ((event.clientY - box.top) * HEIGHT) / (box.height || 1),
    };
  };

  const handleDown = (event: PointerEvent<HTMLCanvasElement>) => {
    // A new press of the same pointer means its release was lost (outside the window): start over.
    if (readOnly || (drawingPointer.current !== null && drawingPointer.current !== event.pointerId)) return;
    const ctx = context();
    if (!ctx) return;
    event.preventDefault();
    drawingPointer.current = event.pointerId;
    const { x, y } = position(event);
    ctx.beginPath();
    ctx.moveTo(x, y);
  };

  const handleMove = (event: PointerEvent<HTMLCanvasElement>) => {
    if (readOnly || event.pointerId !== drawingPointer.current) return;
    const ctx = context();
    if (!ctx) return;
    const { x, y } = position(event);
    ctx.lineTo(x, y);
    ctx.stroke();
    hasInk.current = true;
    setSigned(true);
  };

  const handleEnd = (event: PointerEvent<HTMLCanvasElement>) => {
    if (event.pointerId !== drawingPointer.current) return;
    drawingPointer.current = null;
    // A tap that drew nothing on a blank surface is no signature.
    const dataUrl = hasInk.current ? canvasRef.current?.toDataURL('image/png') ?? '' : '';
    reported.current = dataUrl;
    onChange(dataUrl);
  };

  const clear = () => {
    context()?.clearRect(0, 0, WIDTH, HEIGHT);
    hasInk.current = false;
    setSigned(false);
    reported.current = '';
    onChange('');
  };

  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between">
        <span className="text-sm font-semibold text-slate-200">Firma de Conformidad del Cliente</span>
        {!readOnly && (
          <button type="button" className="rounded px-2 py-0.5 text-xs text-rose-300 hover:bg-slate-800" onClick={clear}>
            Borrar
          </button>
        )}
      </div>
      <div className="relative overflow-hidden rounded-lg border border-dashed border-slate-600 bg-slate-950">
        <canvas
          ref={canvasRef}
          data-testid="signature-pad"
          width={WIDTH}
          height={HEIGHT}
          className="block w-full"
          style={{ height: '7rem', touchAction: 'none', cursor: readOnly ? 'default' : 'crosshair' }}
          onPointerDown={handleDown}
          onPointerMove={handleMove}
          onPointerUp={handleEnd}
          onPointerLeave={handleEnd}
          onPointerCancel={handleEnd}
        />
        {!signed && (
          <span className="pointer-events-none absolute inset-0 flex items-center justify-center text-xs text-slate-500">
            {readOnly ? 'Sin firma registrada' : 'Firmar aquí con el dedo o puntero'}
          </span>
        )}
      </div>
      <p className="text-[11px] text-slate-500">
        Al firmar, el cliente acepta los términos de revisión técnica y depósito de equipo.
      </p>
    </div>
  );
}
