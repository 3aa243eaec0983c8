// The session is a stand-in here that edits and deletes cards through the real repository, as
// a study session does, so that what the detail shows afterwards comes from the database.
import { configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { deleteCard, updateCardOfType } from '@/cards';
import { makeDeck } from '@/cards/testSupport';
import { getDatabase } from '@/data/database';
import { addNote, deckNamed, renderDetail, rowTitles } from './detailTestSupport';
import type { StudyMode } from './studySession';

configure({ asyncUtilTimeout: 10_000 });

const session = vi.hoisted(() => ({
  edit: { cardId: '', front: '', back: '' },
  deleteId: '',
  modes: [] as string[],
}));

vi.mock('./studySession', () => ({
  StudySession: ({ initialMode, onBack }: { initialMode: StudyMode; onBack: () => void }) => {
    session.modes.push(initialMode);
    const finish = async () => {
      const { cardId, front, back } = session.edit;
      await updateCardOfType([], cardId, front, back, { type: 'basic' });
      await deleteCard(session.deleteId);
      onBack();
    };
    return (
      <button type="button" onClick={() => void finish()}>
        session over
      </button>
    );
  },
}));

beforeAll(async () => {
  await getDatabase();
});

describe('DeckDetail and its study session', { timeout: 60_000 }, () => {
  it('reloads the cards when the session ends, so an edit there is not written back over', async () => {
    const deckId = await makeDeck('Sitzung');
    const [kept] = await addNote(deckId, 1, 'Alte Frage', 'alte Antwort');
    const [gone] = await addNote(deckId, 2, 'Wird gelöscht', 'weg');
    await addNote(deckId, 3, 'Bleibt gleich', 'same');
    await renderDetail(await deckNamed('Sitzung'));
    fireEvent.change(screen.getByPlaceholderText('Search learning content...'), {
      target: { value: 'e' },
    });

    session.edit = { cardId: kept, front: 'Neue Frage', back: 'neue Antwort' };
    session.deleteId = gone;
    fireEvent.click(screen.getByRole('button', { name: 'Practice freely' }));
    expect(session.modes).toEqual(['practice']);
    fireEvent.click(screen.getByRole('button', { name: 'session over' }));

    await waitFor(() => expect(rowTitles()).toEqual(['Bleibt gleich', 'Neue Frage']));
    // The search stayed as it was.
    expect(
      (screen.getByPlaceholderText('Search learning content...') as HTMLInputElement).value,
    ).toBe('e');
    expect(screen.getByTestId('deck-counts').textContent).toBe('2 learning items · 2 study cards');

    // Editing in the detail starts from the session's text.
    fireEvent.click(screen.getByRole('option', { name: /Neue Frage/ }));
    fireEvent.click(
      within(screen.getByTestId('learning-item-preview')).getByRole('button', { name: 'Edit' }),
    );
    const dialog = await screen.findByRole('dialog');
    expect(
      (within(dialog).getByPlaceholderText('The answer to your question') as HTMLTextAreaElement)
        .value,
    ).toBe('neue Antwort');
  });
});
