// Entry of the workshop interface: renders the application root into #root.
import './styles.css';
import { createRoot } from 'react-dom/client';
import { AppRoot } from '../frame/AppRoot';

createRoot(document.getElementById('root')!).render(<AppRoot />);
