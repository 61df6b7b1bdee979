// Entry of the workshop interface: renders the application root into #root.
// The two typefaces ship with the page (Latin set, which covers Spanish), so it looks the same offline.
import '@fontsource/inter/latin-300.css';
import '@fontsource/inter/latin-400.css';
import '@fontsource/inter/latin-500.css';
import '@fontsource/inter/latin-600.css';
import '@fontsource/inter/latin-700.css';
import '@fontsource/jetbrains-mono/latin-400.css';
import '@fontsource/jetbrains-mono/latin-500.css';
import '@fontsource/jetbrains-mono/latin-600.css';
import '@fontsource/jetbrains-mono/latin-700.css';
import './styles.css';
import { createRoot } from 'react-dom/client';
import { AppRoot } from '../frame/AppRoot';

// A file dropped outside a drop zone must not replace the interface with the file itself;
// drop zones handle their own events before these.
window.addEventListener('dragover', (event) => event.preventDefault());
window.addEventListener('drop', (event) => event.preventDefault());

createRoot(document.getElementById('root')!).render(<AppRoot />);
