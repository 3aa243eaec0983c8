import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { CardMedia, NoteCard } from '@/cards';
import { I18nProvider } from '@/i18n/I18nProvider';
import { groupLearningItems, type LearningItem } from './learningItems';
import { LearningItemRow } from './LearningItemRow';
import { LearningItemPreview } from './previews/LearningItemPreview';

let counter = 0;
function card(fields: Partial<NoteCard>): NoteCard {
  counter += 1;
  return {
    id: `card-${counter}`,
    deckId: 'deck',
    noteId: 'note',
    type: 'basic',
    templateKey: 'basic',
    noteContent: null,
    front: '',
    back: '',
    createdAt: '2026-01-01T00:00:00.000Z',
    frontMedia: [],
    backMedia: [],
    ...fields,
  };
}

const picture: CardMedia = {
  id: 'm',
  cardId: 'x',
  side: 'front',
  relativePath: 'media/x.png',
  mimeType: 'image/png',
  originalName: 'x.png',
  sortOrder: 0,
};

const itemOf = (...cards: NoteCard[]): LearningItem => groupLearningItems(cards)[0];

function renderRow(item: LearningItem) {
  render(
    <I18nProvider language="en">
      <LearningItemRow
        item={item}
        index={4}
        active
        bulkActive={false}
        checked={false}
        onClick={vi.fn()}
      />
    </I18nProvider>,
  );
  return screen.getByRole('option');
}

describe('LearningItemRow', () => {
  it.each([
    [
      'cloze: answers in place, no hint, the card count',
      [
        card({
          type: 'cloze',
          templateKey: 'cloze:c1',
          noteContent: { text: '{{c1::Bern}} ist in der {{c2::Schweiz::Land}}' },
        }),
        card({ type: 'cloze', templateKey: 'cloze:c2' }),
      ],
      'Bern ist in der Schweiz',
      'Cloze · 2 study cards',
    ],
    [
      'basic with an image front only',
      [card({ front: '![](media/a.png)', back: '' })],
      'Image question',
      'Image answer',
    ],
    [
      'basic with markdown',
      [card({ front: '**Was** ist $x^2$?', back: '| a | b |' })],
      'Was ist x² ?',
      '· a · b ·',
    ],
    [
      'occlusion without prompt or labels',
      [card({ type: 'image-occlusion', noteContent: { prompt: '', masks: [{ label: '' }] } })],
      'Image occlusion',
      'Image occlusion · 1 study card',
    ],
  ])('%s', (_name, cards, title, subtitle) => {
    const row = renderRow(itemOf(...cards));
    expect(row).toHaveProperty('textContent', `5${title}${subtitle}`);
    expect(row.getAttribute('aria-selected')).toBe('true');
  });

  it('marks several cards and images of any card of the item', () => {
    const row = renderRow(itemOf(card({ front: 'A' }), card({ front: 'B', backMedia: [picture] })));
    expect(within(row).queryByTestId('row-several-cards')).not.toBeNull();
    expect(within(row).queryByTestId('row-images')).not.toBeNull();
  });
});

function renderPreview(item: LearningItem) {
  const actions = { onMove: vi.fn(), onEdit: vi.fn(), onDelete: vi.fn() };
  render(
    <I18nProvider language="en">
      <LearningItemPreview item={item} itemNumber={2} totalItems={7} {...actions} />
    </I18nProvider>,
  );
  return actions;
}

describe('LearningItemPreview', () => {
  it('cloze: variants by number, a card without one is "c?" and shows the answers of gap 1', () => {
    const text = 'Erst {{c1::eins}}. Dann {{c2::zwei}}.';
    const item = itemOf(
      card({
        type: 'cloze',
        templateKey: 'cloze:c2',
        noteContent: { text },
        front: 'Erst eins. Dann [...].',
      }),
      card({ type: 'cloze', templateKey: 'cloze:x', front: 'Ohne Nummer [...]' }),
      card({ type: 'cloze', templateKey: 'cloze:c1', front: 'Erst [...]. Dann zwei.' }),
    );
    renderPreview(item);
    expect(screen.getByText('Learning item 2 of 7')).toBeTruthy();
    expect(screen.getByTestId('item-type-badge').textContent).toBe('Cloze · 3 study cards');
    const variants = screen
      .getAllByRole('button', { pressed: false })
      .concat(screen.getAllByRole('button', { pressed: true }));
    expect(variants.map((button) => button.textContent).sort()).toEqual(['c1', 'c2', 'c?']);
    // The first by number is chosen at first.
    expect(screen.getByRole('button', { pressed: true }).textContent).toBe('c1');
    expect(screen.getByText('eins')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'c?' }));
    expect(screen.getByTestId('cloze-active-sentence').textContent).toContain('Ohne Nummer');
    expect(screen.getByText('eins')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'c2' }));
    expect(screen.getByText('zwei')).toBeTruthy();
  });

  it('occlusion: a card naming no existing mask shows the first mask', () => {
    const masks = [
      { id: 'm1', x: 0, y: 0, width: 0.1, height: 0.1, label: 'Aorta', hint: 'oben' },
      { id: 'm2', x: 0.5, y: 0.5, width: 0.1, height: 0.1, label: 'Vene' },
    ];
    const content = { imageAssetId: '', masks, mode: 'hide-all', prompt: 'Das **Herz**' };
    renderPreview(
      itemOf(
        card({ type: 'image-occlusion', templateKey: 'mask:m1', noteContent: content }),
        card({ type: 'image-occlusion', templateKey: 'mask:m2' }),
        card({ type: 'image-occlusion', templateKey: 'mask:gone' }),
      ),
    );
    const solution = () => screen.getByTestId('occlusion-solution').textContent;
    expect(solution()).toBe('Aorta');
    expect(screen.getByText('oben')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    expect(solution()).toBe('Vene');
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    expect(solution()).toBe('Aorta');
    expect(screen.getByRole('button', { name: '1' }).getAttribute('aria-pressed')).toBe('false');
  });

  it('reverse shows both directions; the actions call back', () => {
    const actions = renderPreview(
      itemOf(
        card({
          type: 'reverse',
          templateKey: 'reverse:a-to-b',
          noteContent: { sideA: 'Hund', sideB: 'dog' },
        }),
        card({ type: 'reverse', templateKey: 'reverse:b-to-a' }),
      ),
    );
    expect(screen.getByTestId('item-type-badge').textContent).toBe('Bidirectional · 2 study cards');
    expect(screen.getAllByText('Hund')).toHaveLength(2);
    fireEvent.click(screen.getByRole('button', { name: 'Move' }));
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(
      [actions.onMove, actions.onEdit, actions.onDelete].map((f) => f.mock.calls.length),
    ).toEqual([1, 1, 1]);
  });
});
