// Placeholder until the print prompt lands; the props are the final ones.
export interface PrintPromptDialogProps {
  isOpen: boolean;
  title?: string;
  documentType: string;
  documentIdentifier?: string;
  details?: string;
  onConfirmPrint: () => void;
  onSkip: () => void;
  isPrinting?: boolean;
}

export function PrintPromptDialog({ isOpen, onSkip }: PrintPromptDialogProps) {
  if (!isOpen) return null;
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/70">
      <button onClick={onSkip}>Ahora no</button>
    </div>
  );
}
