// For tests only: the decks page on the real backend, and drag and drop as the web view sends it.
import { createEvent, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { expect } from 'vitest';
import { getDatabase } from '@/data/database';
import { I18nProvider } from '@/i18n/I18nProvider';
import { DecksPage } from './DecksPage';

export async function clearDecks(): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM decks');
  await db.execute('DELETE FROM subject_areas');
}

/** English page; the hooks and the image check take their language from the document. */
export async function renderPage(): Promise<void> {
  document.documentElement.lang = 'en';
  render(
    <I18nProvider language="en">
      <DecksPage />
    </I18nProvider>,
  );
  await waitFor(() => expect(screen.queryByText('Loading decks...')).toBeNull());
}

/** The page's section of that name, also while a dialog hides the page from the a11y tree. */
export function section(name: string): HTMLElement {
  return screen.getByRole('region', { name, hidden: true });
}

/** Opens a collapsed section. */
export function expand(name: string): HTMLElement {
  const region = section(name);
  const toggle = within(region).getByRole('button', { name, expanded: false });
  fireEvent.click(toggle);
  return region;
}

export function deckNamesIn(name: string): string[] {
  return within(section(name))
    .queryAllByTestId('deck-card')
    .map((card) => card.querySelector('h3')?.textContent ?? '');
}

export function card(name: string): HTMLElement {
  const found = screen
    .getAllByTestId('deck-card')
    .find((element) => element.querySelector('h3')?.textContent === name);
  if (!found) throw new Error(`no deck card ${name}`);
  return found;
}

/** The drag data a drag carries from its start to its drop. */
function transfer() {
  const data = new Map<string, string>();
  return {
    get types() {
      return [...data.keys()];
    },
    setData: (type: string, value: string) => void data.set(type, value),
    getData: (type: string) => data.get(type) ?? '',
    dropEffect: 'none',
    effectAllowed: 'all',
    files: [] as File[],
  };
}

/** The element is 100 px high from the top of the window. */
function withHeight(element: HTMLElement): void {
  element.getBoundingClientRect = () => ({ top: 0, height: 100 }) as DOMRect;
}

/** Drags from a grip handle and drops on `target`, in its upper or lower half. */
export function drag(grip: HTMLElement, target: HTMLElement, half: 'upper' | 'lower'): void {
  const dataTransfer = transfer();
  withHeight(target);
  const clientY = half === 'upper' ? 10 : 90;
  fireEvent.dragStart(grip, { dataTransfer });
  // jsdom has no DragEvent, so the pointer position is set on the plain event.
  for (const create of [createEvent.dragOver, createEvent.drop]) {
    const event = create(target, { dataTransfer });
    Object.defineProperty(event, 'clientY', { value: clientY });
    fireEvent(target, event);
  }
  fireEvent.dragEnd(grip, { dataTransfer });
}

export const deckGrip = (name: string) => within(card(name)).getByTestId('deck-grip');
export const areaGrip = (name: string) => within(section(name)).getByTestId('area-grip');
