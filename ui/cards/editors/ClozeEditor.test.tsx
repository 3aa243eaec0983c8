import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import { ClozeEditor, ClozePreview } from './ClozeEditor';

const GAP_BUTTON = 'Markierten Text als neue Lücke anlegen';

function Editor({ initial }: { initial: string }) {
  const [front, setFront] = useState(initial);
  const [back, setBack] = useState(initial);
  return (
    <>
      <ClozeEditor mode="edit" front={front} onFrontChange={setFront} onBackChange={setBack} />
      <output data-testid="back">{back}</output>
    </>
  );
}

function renderEditor(initial: string) {
  render(
    <I18nProvider language="de">
      <Editor initial={initial} />
    </I18nProvider>,
  );
  return screen.getByRole('textbox') as HTMLTextAreaElement;
}

describe('cloze editor', () => {
  it.each([
    {
      name: 'an empty text',
      text: '',
      inserted: '{{c1::Antwort}}',
      badge: 'Noch keine Lücke angelegt.',
    },
    {
      name: 'a text whose only gap is 2',
      text: '{{c2::x}} ',
      inserted: '{{c2::x}} {{c3::Antwort}}',
      badge: '1 Lernkarte wird erzeugt.',
    },
    {
      name: 'a text whose only gap is empty',
      text: '{{c1:: }} ',
      inserted: '{{c1:: }} {{c1::Antwort}}',
      badge: 'Noch keine Lücke angelegt.',
    },
    {
      name: 'two gaps of one number',
      text: '{{c1::a}} {{c1::b}} ',
      inserted: '{{c1::a}} {{c1::b}} {{c2::Antwort}}',
      badge: '1 Lernkarte wird erzeugt.',
    },
  ])(
    '$name: badge "$badge", the gap button takes the next number',
    async ({ text, inserted, badge }) => {
      const field = renderEditor(text);
      expect(screen.getByTestId('cloze-status').textContent).toBe(badge);
      field.setSelectionRange(text.length, text.length);
      fireEvent.click(screen.getByRole('button', { name: GAP_BUTTON }));
      await waitFor(() => expect(field.value).toBe(inserted));
      // Both sides get the same text, and the placeholder answer is left selected.
      expect(screen.getByTestId('back').textContent).toBe(inserted);
      await waitFor(() =>
        expect(field.value.slice(field.selectionStart, field.selectionEnd)).toBe('Antwort'),
      );
    },
  );

  it('the preview returns to its first card, answer hidden, when the text changes', () => {
    const text = '{{c1::a}} und {{c2::b}} und {{c3::c}}.';
    const view = render(
      <I18nProvider language="de">
        <ClozePreview text={text} />
      </I18nProvider>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'c3' }));
    fireEvent.click(screen.getByRole('button', { name: 'Antwort anzeigen' }));
    expect(screen.getByText('Lücke 3 von 3')).toBeTruthy();

    view.rerender(
      <I18nProvider language="de">
        <ClozePreview text={`${text} Mehr.`} />
      </I18nProvider>,
    );
    expect(screen.getByText('Lücke 1 von 3')).toBeTruthy();
    expect(screen.queryByRole('region', { name: 'Antwort' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Antwort anzeigen' })).toBeTruthy();
  });
});
