import { defineConfig } from 'vite';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';

// The page and its static files live in ui/assets; the build lands in dist/ at the
// repository root, which the native host embeds.
export default defineConfig({
  root: fileURLToPath(new URL('./ui/assets', import.meta.url)),
  publicDir: 'public',
  plugins: [tailwindcss()],
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    // The host serves every file from its own table; no inline data: scripts or modulepreload polyfill.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4000,
    rollupOptions: {
      // lucide-react marks its modules "use client" for server rendering, which a plain page ignores.
      onwarn(warning, warn) {
        if (warning.code === 'MODULE_LEVEL_DIRECTIVE') return;
        warn(warning);
      },
    },
  },
  // Workers are ES modules, so a worker can load its own chunks on demand (the spreadsheet reader).
  worker: { format: 'es' },
  server: { port: 5173, strictPort: true, fs: { allow: [fileURLToPath(new URL('.', import.meta.url))] } },
});
