// The deck detail around a real study session that edits one card and deletes another.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { makeDeck } from '@/cards/testSupport';
import { getDatabase } from '@/data/database';
import { addNote, deckNamed, renderDetail, rowTitles } from './detailTestSupport';

beforeAll(async () => {
  await getDatabase();
});

const QUESTION = 'What do you want to remember?';

async function sessionReady(): Promise<void> {
  await waitFor(() =>
    expect((screen.getByRole('button', { name: 'Edit card' }) as HTMLButtonElement).disabled).toBe(
      false,
    ),
  );
}

describe('DeckDetail and its study session', { timeout: 60_000 }, () => {
  it('reloads the cards when the session ends, so an edit there is not written back over', async () => {
    const deckId = await makeDeck('Sitzung');
    await addNote(deckId, 1, 'Erste Frage', 'erste Antwort');
    await addNote(deckId, 2, 'Zweite Frage', 'zweite Antwort');
    await renderDetail(await deckNamed('Sitzung'));
    fireEvent.change(screen.getByPlaceholderText('Search learning content...'), {
      target: { value: 'frage' },
    });

    fireEvent.click(screen.getByRole('button', { name: 'Practice freely' }));
    // Edit the first card of the session, then go on and delete the second.
    await sessionReady();
    fireEvent.click(screen.getByRole('button', { name: 'Edit card' }));
    const editor = await screen.findByRole('dialog');
    const question = within(editor).getByPlaceholderText(QUESTION) as HTMLTextAreaElement;
    const edited = question.value;
    fireEvent.change(question, { target: { value: 'Neue Frage' } });
    fireEvent.click(within(editor).getByRole('button', { name: 'Save changes' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    fireEvent.click(screen.getByRole('button', { name: 'Show answer' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Next' }));
    await sessionReady();
    fireEvent.click(screen.getByRole('button', { name: 'Delete card' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Delete permanently' }));
    // The practice is complete once its last card is gone.
    fireEvent.click(await screen.findByRole('button', { name: 'Back to deck' }));

    await waitFor(() => expect(rowTitles()).toEqual(['Neue Frage']));
    // The search stayed as it was.
    expect(
      (screen.getByPlaceholderText('Search learning content...') as HTMLInputElement).value,
    ).toBe('frage');
    expect(screen.getByTestId('deck-counts').textContent).toBe('1 learning item · 1 study card');

    // Editing in the detail starts from the session's text, not the one read before it.
    fireEvent.click(
      within(screen.getByTestId('learning-item-preview')).getByRole('button', { name: 'Edit' }),
    );
    const dialog = await screen.findByRole('dialog');
    expect((within(dialog).getByPlaceholderText(QUESTION) as HTMLTextAreaElement).value).toBe(
      'Neue Frage',
    );
    expect(edited).toMatch(/^(Erste|Zweite) Frage$/);
  });
});
