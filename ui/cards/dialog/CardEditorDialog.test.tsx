import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { cardsOfNote, makeDeck, mediaFileExists, pngFile, run } from '../testSupport';
import {
  mediaOfDeck,
  notesOfDeck,
  pick,
  renderWired,
  stubObjectUrls,
  submitButton,
  type,
} from './testHarness';

const QUESTION = 'Was möchtest du dir merken?';
const ANSWER = 'Die Antwort auf deine Frage';
const CREATE = 'Erstellen und weiter';
const SAVE_CHANGES = 'Änderungen speichern';
const SAVE_CARD_FAILED = 'Karte konnte nicht gespeichert werden.';

/** One byte over the image limit. */
function oversized(name = 'gross.png'): File {
  return new File([new Uint8Array(10 * 1024 * 1024 + 1)], name, { type: 'image/png' });
}

beforeAll(async () => {
  await getDatabase();
});

beforeEach(() => {
  stubObjectUrls();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

function chooseType(label: string) {
  fireEvent.change(screen.getByRole('combobox'), {
    target: { value: screen.getByRole('option', { name: label }).getAttribute('value') },
  });
}

async function submitAndWait(button = CREATE) {
  fireEvent.click(screen.getByRole('button', { name: button }));
  await waitFor(() =>
    expect(screen.queryByRole('button', { name: 'Wird gespeichert …' })).toBeNull(),
  );
}

describe('creating each note type through the dialog', () => {
  it('basic: texts and images of both sides, then an empty draft of the same type', async () => {
    const deckId = await makeDeck('Basis');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());

    expect(screen.getByRole('heading', { name: 'Neuer Lerninhalt' })).toBeTruthy();
    // Guards: an empty draft that can be saved or previewed.
    expect(submitButton().disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Vorschau' }) as HTMLButtonElement).disabled).toBe(
      true,
    );

    type(QUESTION, '  Hauptstadt von Frankreich?  ');
    pick(0, pngFile('karte.png'));
    pick(1, pngFile('a.png'), pngFile('b.png'));
    type(ANSWER, 'Paris');
    await submitAndWait();

    const [note] = await notesOfDeck(deckId);
    expect(note.type).toBe('basic');
    const [card] = await cardsOfNote(note.id);
    expect([card.front, card.back]).toEqual(['Hauptstadt von Frankreich?', 'Paris']);
    expect((await mediaOfDeck(deckId)).map((m) => [m.side, m.original_name, m.sort_order])).toEqual(
      [
        ['front', 'karte.png', 0],
        ['back', 'a.png', 0],
        ['back', 'b.png', 1],
      ],
    );
    expect(wired.created).toEqual([card.id]);
    await waitFor(() => expect(wired.deck.cards.map((c) => c.id)).toEqual([card.id]));

    // Create and continue: same type, texts and images gone, editor mounted afresh.
    expect(screen.getByRole('heading', { name: 'Neuer Lerninhalt' })).toBeTruthy();
    expect((screen.getByRole('combobox') as HTMLSelectElement).value).toBe('basic');
    expect((screen.getByPlaceholderText(QUESTION) as HTMLTextAreaElement).value).toBe('');
    expect(screen.queryAllByRole('img')).toHaveLength(0);
    // Guards: an edit history kept over from the saved note, whose undo would bring it back.
    const [undo] = screen.getAllByRole('button', { name: 'Rückgängig' });
    expect((undo as HTMLButtonElement).disabled).toBe(true);
  });

  it('typed recall: Ctrl+Enter in a text area saves once; an edit keeps the accepted answers', async () => {
    const deckId = await makeDeck('Tippen');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    chooseType('Antwort eintippen');
    type(QUESTION, 'Hauptstadt von Italien');
    type(ANSWER, 'Rom');
    fireEvent.keyDown(screen.getByPlaceholderText(ANSWER), { key: 'Enter', ctrlKey: true });
    await waitFor(async () => expect(await notesOfDeck(deckId)).toHaveLength(1));
    await waitFor(() =>
      expect((screen.getByPlaceholderText(QUESTION) as HTMLTextAreaElement).value).toBe(''),
    );

    const [note] = await notesOfDeck(deckId);
    expect(JSON.parse(note.content_json)).toEqual({
      prompt: 'Hauptstadt von Italien',
      expectedAnswer: 'Rom',
      acceptedAnswers: [],
      caseSensitive: false,
    });

    await run('UPDATE card_notes SET content_json = ? WHERE id = ?', [
      JSON.stringify({
        ...JSON.parse(note.content_json),
        acceptedAnswers: ['Roma'],
        caseSensitive: true,
      }),
      note.id,
    ]);
    act(() => wired.controller.closeEditor());
    await act(() => wired.deck.refresh());
    act(() => wired.controller.openEdit(wired.deck.cards[0]));

    expect(screen.getByRole('heading', { name: 'Lerninhalt bearbeiten' })).toBeTruthy();
    expect((screen.getByRole('combobox') as HTMLSelectElement).disabled).toBe(true);
    expect(screen.getByText('Festgelegt')).toBeTruthy();
    // The close button and the cancel button.
    expect(screen.getAllByRole('button', { name: 'Abbrechen' })).toHaveLength(2);
    expect((screen.getByPlaceholderText(ANSWER) as HTMLTextAreaElement).value).toBe('Rom');
    type(ANSWER, 'Rom (Italien)');
    await submitAndWait(SAVE_CHANGES);

    // A successful edit closes the dialog.
    expect(screen.queryByRole('dialog')).toBeNull();
    const [edited] = await notesOfDeck(deckId);
    expect(JSON.parse(edited.content_json)).toMatchObject({
      expectedAnswer: 'Rom (Italien)',
      acceptedAnswers: ['Roma'],
      caseSensitive: true,
    });
  });

  it('cloze: the gap button numbers on, the badge counts the cards, the note gets one card per number', async () => {
    const deckId = await makeDeck('Lücken');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    chooseType('Lückentext');
    const status = () => screen.getByTestId('cloze-status').textContent;
    expect(status()).toBe('Noch keine Lücke angelegt.');

    const field = screen.getByPlaceholderText(
      'Die {{c1::Seine}} fließt durch Paris.',
    ) as HTMLTextAreaElement;
    fireEvent.click(screen.getByRole('button', { name: 'Markierten Text als neue Lücke anlegen' }));
    await waitFor(() => expect(field.value).toBe('{{c1::Antwort}}'));
    expect(status()).toBe('1 Lernkarte wird erzeugt.');

    fireEvent.change(field, {
      target: { value: '{{c3::Paris}} liegt an der {{c1::Seine::Fluss}}.' },
    });
    expect(status()).toBe('2 Lernkarten werden erzeugt.');
    field.setSelectionRange(0, 0);
    fireEvent.click(screen.getByRole('button', { name: 'Markierten Text als neue Lücke anlegen' }));
    await waitFor(() =>
      expect(field.value).toBe('{{c4::Antwort}}{{c3::Paris}} liegt an der {{c1::Seine::Fluss}}.'),
    );
    fireEvent.change(field, {
      target: { value: '{{c3::Paris}} liegt an der {{c1::Seine::Fluss}}.' },
    });

    // The preview: one button per number, question and answer of the chosen card.
    fireEvent.click(screen.getByRole('button', { name: 'Vorschau' }));
    expect(screen.getByText('Lücke 1 von 2')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'c1' }));
    expect(screen.getByTestId('cloze-active-sentence').textContent).toBe(
      'Paris liegt an der [Fluss].',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Antwort anzeigen' }));
    expect(screen.getByRole('region', { name: 'Antwort' }).textContent).toContain(
      'Paris liegt an der Seine.',
    );

    await submitAndWait();
    const [note] = await notesOfDeck(deckId);
    expect(JSON.parse(note.content_json)).toEqual({
      text: '{{c3::Paris}} liegt an der {{c1::Seine::Fluss}}.',
    });
    const cards = await cardsOfNote(note.id);
    expect(cards.map((c) => [c.template_key, c.front])).toEqual([
      ['cloze:c1', 'Paris liegt an der `[Fluss]`.'],
      ['cloze:c3', '`[…]` liegt an der Seine.'],
    ]);
    await waitFor(() => expect(wired.deck.cards).toHaveLength(2));
    // The next draft starts in edit mode with no text.
    expect(status()).toBe('Noch keine Lücke angelegt.');
  });

  it('reverse: a blank side blocks saving; the two cards hold the sides trimmed', async () => {
    const deckId = await makeDeck('Richtungen');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, '\nHund\n');
    chooseType('Beide Richtungen');
    // The typed question stays as side A.
    expect(
      (screen.getByPlaceholderText('Zum Beispiel ein Begriff') as HTMLTextAreaElement).value,
    ).toBe('\nHund\n');
    type('Zum Beispiel seine Bedeutung', '   ');
    expect(submitButton().disabled).toBe(true);
    type('Zum Beispiel seine Bedeutung', 'dog');

    fireEvent.click(screen.getByRole('button', { name: 'Vorschau' }));
    const aToB = screen.getByRole('region', { name: 'A → B' });
    expect(within(aToB).getByText('Hund')).toBeTruthy();
    expect(within(screen.getByRole('region', { name: 'B → A' })).getByText('dog')).toBeTruthy();

    await submitAndWait();
    const [note] = await notesOfDeck(deckId);
    expect(JSON.parse(note.content_json)).toEqual({ sideA: 'Hund', sideB: 'dog' });
    expect((await cardsOfNote(note.id)).map((c) => [c.template_key, c.front, c.back])).toEqual([
      ['reverse:a-to-b', 'Hund', 'dog'],
      ['reverse:b-to-a', 'dog', 'Hund'],
    ]);
  });

  it('multiple choice: four empty options, saved once complete; Enter in an option saves nothing', async () => {
    const deckId = await makeDeck('Auswahl');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, 'wird übernommen');
    chooseType('Multiple Choice');

    expect(screen.getByText('4 Antworten')).toBeTruthy();
    expect(screen.getByText('0 als richtig markiert')).toBeTruthy();
    // The typed question becomes the prompt (a switch used to throw it away).
    const question = screen.getByPlaceholderText('Wie lautet deine Frage?') as HTMLTextAreaElement;
    expect(question.value).toBe('wird übernommen');

    fireEvent.change(question, { target: { value: 'Welche Zahlen sind gerade?' } });
    ['2', '3', '4', '5'].forEach((text, index) =>
      fireEvent.change(screen.getByPlaceholderText(`Antwort ${index + 1}`), {
        target: { value: text },
      }),
    );
    const toggles = () => screen.getAllByRole('button', { name: 'Richtige Antwort' });
    fireEvent.click(toggles()[0]);
    fireEvent.click(toggles()[2]);
    // Single mode: the second press moves the mark.
    expect(toggles().map((b) => b.getAttribute('aria-pressed'))).toEqual([
      'false',
      'false',
      'true',
      'false',
    ]);
    fireEvent.click(screen.getByRole('button', { name: /Mehrere richtige Antworten/ }));
    fireEvent.click(toggles()[0]);
    expect(screen.getByText('2 als richtig markiert')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Antwort hinzufügen' }));
    expect(screen.getByText('5 Antworten')).toBeTruthy();
    expect(submitButton().disabled).toBe(true);
    fireEvent.click(screen.getAllByRole('button', { name: 'Antwort löschen' })[4]);

    const option = screen.getByPlaceholderText('Antwort 1');
    const enter = fireEvent.keyDown(option, { key: 'Enter' });
    expect(enter).toBe(false);
    await new Promise((done) => setTimeout(done, 50));
    expect(await notesOfDeck(deckId)).toHaveLength(0);

    await submitAndWait();
    const [note] = await notesOfDeck(deckId);
    const content = JSON.parse(note.content_json);
    expect(content).toMatchObject({ prompt: 'Welche Zahlen sind gerade?', allowMultiple: true });
    expect(
      content.options.map((o: { text: string; correct: boolean }) => [o.text, o.correct]),
    ).toEqual([
      ['2', true],
      ['3', false],
      ['4', true],
      ['5', false],
    ]);
    const [card] = await cardsOfNote(note.id);
    expect(card.back).toBe('2 | 4');
    // The next draft is the default content again.
    expect(screen.getByText('0 als richtig markiert')).toBeTruthy();
  });
});

describe('editing and failures', () => {
  it('an edit replaces a removed stored image by a picked one and closes', async () => {
    const deckId = await makeDeck('Bearbeiten');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    pick(0, pngFile('alt.png'));
    await submitAndWait();
    act(() => wired.controller.closeEditor());
    await waitFor(() => expect(wired.deck.cards[0]?.frontMedia).toHaveLength(1));
    const oldPath = wired.deck.cards[0].frontMedia[0].relativePath;

    act(() => wired.controller.openEdit(wired.deck.cards[0]));
    await waitFor(() => expect(screen.getByRole('img', { name: 'alt.png' })).toBeTruthy());
    fireEvent.click(screen.getByRole('button', { name: 'alt.png' }));
    expect(screen.queryByRole('img', { name: 'alt.png' })).toBeNull();
    pick(0, pngFile('neu.png'));
    await submitAndWait(SAVE_CHANGES);

    expect(screen.queryByRole('dialog')).toBeNull();
    expect((await mediaOfDeck(deckId)).map((m) => m.original_name)).toEqual(['neu.png']);
    expect(mediaFileExists(oldPath)).toBe(false);
    await waitFor(() =>
      expect(wired.deck.cards[0].frontMedia.map((m) => m.originalName)).toEqual(['neu.png']),
    );
  });

  it.each([
    { name: 'a backend text', failure: 'backend', reason: 'nein', shown: SAVE_CARD_FAILED },
    {
      name: "the UI's own error",
      failure: 'ui',
      reason: 'nein',
      shown: 'Das Bild darf maximal 10 MB groß sein.',
    },
    // Guards: a full disk hidden behind the general text.
    {
      name: 'a full disk',
      failure: 'full',
      reason: 'database or disk is full',
      shown:
        'Der Datenträger ist voll: Die Änderung wurde nicht gespeichert. Bitte Speicherplatz freigeben und erneut versuchen.',
    },
  ])('$name shows as "$shown", and the draft stays', async ({ failure, reason, shown }) => {
    const deckId = await makeDeck(`Fehler ${failure}`);
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    if (failure === 'ui') pick(1, oversized());
    await run(
      `CREATE TRIGGER refuse_notes BEFORE INSERT ON card_notes WHEN NEW.deck_id = '${deckId}'
       BEGIN SELECT RAISE(ABORT, '${reason}'); END`,
    );
    try {
      await submitAndWait();
    } finally {
      await run('DROP TRIGGER refuse_notes');
    }
    expect(screen.getByRole('alert').textContent).toBe(shown);
    expect(await notesOfDeck(deckId)).toHaveLength(0);
    expect((screen.getByPlaceholderText(QUESTION) as HTMLTextAreaElement).value).toBe('F');
    expect(screen.getByRole('dialog')).toBeTruthy();
  });
});
