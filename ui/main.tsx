import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { App, loadFirstScreenAhead } from '@/app/App';
import { preloadScreensAfterStart } from '@/app/screens';
import { askForFirstScreen } from '@/app/startup';
import './styles.css';

// Before anything renders: the bridge opens the collection and runs the first screen's queries
// while the page builds its first frame.
askForFirstScreen();
loadFirstScreenAhead();

const container = document.getElementById('root');
if (!container) {
  throw new Error('index.html has no #root element');
}

// Rendered before the script returns, so the page's first paint already holds the root (and,
// for a returning user, the splash over it) instead of a frame of its own before React's turn.
const root = createRoot(container);
flushSync(() => {
  root.render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
});

// The page, not the root component, decides to fetch the other screens ahead: tests that render
// the root load each screen when they open it.
preloadScreensAfterStart();
