// Entry of the workshop interface: renders the application root into #root.
import './fonts.css';
import './styles.css';
import { createRoot } from 'react-dom/client';
import { AppRoot } from '../frame/AppRoot';
import { startBlurBehindLayers } from '../frame/blurBehindLayers';
import { startWorkshopSettingsLoad } from '../frame/loadWorkshopSettings';
import { hostPlatform, isHost } from '../host/detect';

// A file dropped outside a drop zone must not replace the interface with the file itself;
// drop zones handle their own events before these. A file input takes a dropped file itself.
const overFileInput = (event: DragEvent) => event.target instanceof HTMLInputElement && event.target.type === 'file';
window.addEventListener('dragover', (event) => {
  if (!overFileInput(event)) event.preventDefault();
});
window.addEventListener('drop', (event) => {
  if (!overFileInput(event)) event.preventDefault();
});

// The Linux host's web view paints no backdrop filter: the dark layers' blur is drawn another way.
if (isHost() && hostPlatform() === 'linux') startBlurBehindLayers();

// The database opens while the first render runs.
startWorkshopSettingsLoad();
createRoot(document.getElementById('root')!).render(<AppRoot />);
