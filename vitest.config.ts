import { defineConfig } from 'vitest/config';

export default defineConfig({
  esbuild: { jsx: 'automatic' },
  test: {
    include: ['ui/**/*.test.ts', 'ui/**/*.test.tsx', 'tools/**/*.test.ts'],
    environment: 'node',
    setupFiles: ['tests/vitest.setup.ts'],
    testTimeout: 20000,
  },
});
