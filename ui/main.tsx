import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from '@/app/App';
import { preloadScreensAfterStart } from '@/app/screens';
import './styles.css';

const container = document.getElementById('root');
if (!container) {
  throw new Error('index.html has no #root element');
}

createRoot(container).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

// The page, not the root component, decides to fetch the other screens ahead: tests that render
// the root load each screen when they open it.
preloadScreensAfterStart();
