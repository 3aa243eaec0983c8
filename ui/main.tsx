import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { PlaceholderRoot } from './app/PlaceholderRoot';
import './styles.css';

const container = document.getElementById('root');
if (!container) {
  throw new Error('index.html has no #root element');
}

// The app is dark-themed; the class switches every token at once.
document.documentElement.classList.add('dark');

createRoot(container).render(
  <StrictMode>
    <PlaceholderRoot />
  </StrictMode>,
);
