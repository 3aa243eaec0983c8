import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import type { MarkdownWrapAction } from './markdownActions';
import { MarkdownTextarea } from './MarkdownTextarea';

function Editor({
  initial,
  onChange,
  customWrapAction,
}: {
  initial: string;
  onChange: (next: string) => void;
  customWrapAction?: MarkdownWrapAction;
}) {
  const [value, setValue] = useState(initial);
  return (
    <MarkdownTextarea
      value={value}
      onChange={(next) => {
        onChange(next);
        setValue(next);
      }}
      customWrapAction={customWrapAction}
    />
  );
}

/** `marked` holds the selection between [[ and ]]. */
function setup(
  marked = '[[]]',
  options: { language?: string; customWrapAction?: MarkdownWrapAction } = {},
) {
  const onChange = vi.fn<(next: string) => void>();
  const start = marked.indexOf('[[');
  const end = marked.indexOf(']]') - 2;
  render(
    <I18nProvider language={options.language ?? 'de'}>
      <Editor
        initial={marked.replace('[[', '').replace(']]', '')}
        onChange={onChange}
        customWrapAction={options.customWrapAction}
      />
    </I18nProvider>,
  );
  const textarea = screen.getByRole('textbox') as HTMLTextAreaElement;
  textarea.setSelectionRange(start, end);
  return { textarea, onChange };
}

function marked(textarea: HTMLTextAreaElement) {
  const { value, selectionStart: s, selectionEnd: e } = textarea;
  return `${value.slice(0, s)}[[${value.slice(s, e)}]]${value.slice(e)}`;
}

/** Waits for the selection the editor restores on the next frame. */
async function expectMarked(textarea: HTMLTextAreaElement, want: string) {
  await waitFor(() => {
    expect(marked(textarea)).toBe(want);
    expect(document.activeElement).toBe(textarea);
  });
}

const click = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

function paste(textarea: HTMLTextAreaElement, data: { plain?: string; html?: string }) {
  const clipboardData = {
    getData: (type: string) =>
      type === 'text/html' ? (data.html ?? '') : type === 'text/plain' ? (data.plain ?? '') : '',
  };
  // fireEvent answers false when a handler cancelled the browser's own paste.
  return fireEvent.paste(textarea, { clipboardData });
}

describe('MarkdownTextarea toolbar', () => {
  it.each([
    ['Fett', 'a [[]]', 'a **[[Fetter Text]]**'],
    ['Fett', 'a [[word]] b', 'a **[[word]]** b'],
    ['Kursiv', '[[]]', '*[[Kursiver Text]]*'],
    ['Kursiv', '[[x]]', '*[[x]]*'],
    ['Durchgestrichen', '[[]]', '~~[[Text]]~~'],
    ['Durchgestrichen', '[[old]]', '~~[[old]]~~'],
    ['Überschrift', '[[]]', '## Text[[]]'],
    ['Überschrift', '[[a\nb]]', '## a\n## b[[]]'],
    ['Aufzählung', '[[]]', '- Text[[]]'],
    ['Aufzählung', '[[a\nb]]', '- a\n- b[[]]'],
    ['Nummerierte Liste', '[[]]', '1. Text[[]]'],
    ['Nummerierte Liste', '[[one\n\nthree]]', '1. one\n2. \n3. three[[]]'],
    ['Zitat', '[[]]', '> Text[[]]'],
    ['Zitat', '[[a\nb]]', '> a\n> b[[]]'],
    ['Codeblock', 'x[[]]', 'x\n\n```\n[[code]]\n```\n\n'],
    ['Codeblock', '[[let a]]', '\n\n```\n[[let a]]\n```\n\n'],
    ['Link', 'see [[]]', 'see [Linktext]([[https://]])'],
    ['Link', 'see [[docs]]', 'see [docs]([[https://]])'],
  ])('%s on %j gives %j', async (button, before, after) => {
    const { textarea, onChange } = setup(before);
    click(button);
    await expectMarked(textarea, after);
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['Formel im Text', 'a [[]]', 'a $[[E = mc^2]]$'],
    ['Formel im Text', 'a [[x^2]]', 'a $[[x^2]]$'],
    ['Formelblock', 'text[[]]', 'text\n\n$$\nE = mc^2\n$$[[]]'],
    ['Formelblock', 'a [[dropped]]', 'a \n\n$$\nE = mc^2\n$$[[]]'],
  ])('formula menu entry %s on %j', async (entry, before, after) => {
    const { textarea } = setup(before);
    const formula = screen.getByRole('button', { name: 'Formel' });
    expect(formula.getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(formula);
    expect(formula.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: new RegExp(entry) }));
    await expectMarked(textarea, after);
    expect(formula.getAttribute('aria-expanded')).toBe('false');
  });

  it.each([
    ['3', '3', 3, 3],
    ['0', '1', 1, 2],
    ['', '', 1, 2],
    ['25', '12', 20, 10],
  ])('table menu with %j × %j inserts %i × %i', async (rows, columns, wantRows, wantColumns) => {
    const { textarea } = setup('text[[]]');
    fireEvent.click(screen.getByRole('button', { name: 'Tabelle einfügen' }));
    fireEvent.change(screen.getByLabelText('Zeilen'), { target: { value: rows } });
    fireEvent.change(screen.getByLabelText('Spalten'), { target: { value: columns } });
    const menu = screen.getByRole('group', { name: 'Tabelle einfügen' });
    fireEvent.click(menu.querySelector('button')!);
    await waitFor(() => expect(textarea.value.startsWith('text\n\n| Spalte 1 |')).toBe(true));
    const lines = textarea.value.split('\n').slice(2);
    expect(lines).toHaveLength(wantRows + 2);
    expect(lines[0].match(/Spalte/g)).toHaveLength(wantColumns);
    expect(screen.queryByRole('group', { name: 'Tabelle einfügen' })).toBeNull();
  });

  it('keeps the table sizes while the editor stays mounted; both menus may be open at once', () => {
    setup();
    const table = screen.getByRole('button', { name: 'Tabelle einfügen' });
    fireEvent.click(table);
    fireEvent.change(screen.getByLabelText('Zeilen'), { target: { value: '7' } });
    fireEvent.click(table);
    fireEvent.click(screen.getByRole('button', { name: 'Formel' }));
    fireEvent.click(table);
    expect((screen.getByLabelText('Zeilen') as HTMLInputElement).value).toBe('7');
    expect(screen.getByRole('group', { name: 'Formel' })).toBeTruthy();
  });

  it('offers the custom wrap action with its own texts', async () => {
    const cloze = {
      title: 'Lücke anlegen',
      label: 'Lücke',
      prefix: '{{c1::',
      suffix: '}}',
      placeholder: 'Antwort',
    };
    const { textarea } = setup('a [[]]', { customWrapAction: cloze });
    const button = screen.getByRole('button', { name: 'Lücke anlegen' });
    expect(button.textContent).toBe('[...]Lücke');
    fireEvent.click(button);
    await expectMarked(textarea, 'a {{c1::[[Antwort]]}}');
  });

  it('labels its buttons in the active language, inserting the same texts', async () => {
    const { textarea } = setup('[[]]', { language: 'en' });
    expect(screen.getByRole('button', { name: 'Bold' }).getAttribute('title')).toBe('Bold');
    click('Bold');
    await expectMarked(textarea, '**[[Fetter Text]]**');
  });

  it('keeps the text area focused while a toolbar button is pressed', () => {
    setup();
    const pressed = fireEvent.mouseDown(screen.getByRole('button', { name: 'Fett' }));
    expect(pressed).toBe(false);
  });
});

describe('MarkdownTextarea history', () => {
  it('disables undo and redo in a fresh editor, and Ctrl+Z or Ctrl+Y there keeps the draft', () => {
    // Guards: a shortcut with an empty history wiping the text the buttons protect.
    const { textarea, onChange } = setup('dr[[]]aft');
    expect(screen.getByRole('button', { name: 'Rückgängig' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Wiederholen' })).toHaveProperty('disabled', true);
    for (const key of [{ key: 'z' }, { key: 'y' }, { key: 'Z', shiftKey: true }]) {
      expect(fireEvent.keyDown(textarea, { ...key, ctrlKey: true })).toBe(false);
    }
    expect(onChange).not.toHaveBeenCalled();
    expect(marked(textarea)).toBe('dr[[]]aft');
  });

  it('undoes and redoes from the buttons and the keys, caret at the end', async () => {
    const { textarea } = setup('[[]]');
    fireEvent.change(textarea, { target: { value: 'word' } });
    textarea.setSelectionRange(0, 4);
    click('Fett');
    await expectMarked(textarea, '**[[word]]**');
    click('Rückgängig');
    await expectMarked(textarea, 'word[[]]');
    fireEvent.keyDown(textarea, { key: 'z', metaKey: true });
    await expectMarked(textarea, '[[]]');
    fireEvent.keyDown(textarea, { key: 'y', ctrlKey: true });
    await expectMarked(textarea, 'word[[]]');
    fireEvent.keyDown(textarea, { key: 'Z', ctrlKey: true, shiftKey: true });
    await expectMarked(textarea, '**word**[[]]');
    expect(screen.getByRole('button', { name: 'Wiederholen' })).toHaveProperty('disabled', true);
  });

  it.each([
    [{ key: 'b', ctrlKey: true }, '**[[Fetter Text]]**'],
    [{ key: 'I', ctrlKey: true, shiftKey: true }, '*[[Kursiver Text]]*'],
    [{ key: 'k', metaKey: true }, '[Linktext]([[https://]])'],
  ])('shortcut %j', async (keys, want) => {
    const { textarea } = setup();
    expect(fireEvent.keyDown(textarea, keys)).toBe(false);
    await expectMarked(textarea, want);
  });

  it.each([[{ key: 'b' }], [{ key: 'Enter', ctrlKey: true }], [{ key: 'x', ctrlKey: true }]])(
    'leaves %j to others',
    (keys) => {
      const { textarea, onChange } = setup();
      expect(fireEvent.keyDown(textarea, keys)).toBe(true);
      expect(onChange).not.toHaveBeenCalled();
    },
  );
});

describe('MarkdownTextarea paste', () => {
  it('turns a copied HTML table into a markdown table block', async () => {
    const { textarea } = setup('Notes[[]]');
    const html =
      '<table>\n<tr><th>Term</th><th>Meaning</th></tr><tr><td>a|b</td><td>c</td></tr></table>';
    expect(paste(textarea, { html, plain: 'Term\tMeaning\na|b\tc' })).toBe(false);
    await expectMarked(textarea, 'Notes\n\n| Term | Meaning |\n| --- | --- |\n| a\\|b | c |[[]]');
    click('Rückgängig');
    await waitFor(() => expect(textarea.value).toBe('Notes'));
  });

  it('turns tab-separated lines into a table', async () => {
    const { textarea } = setup();
    expect(paste(textarea, { plain: 'a\tb\nc\td' })).toBe(false);
    await expectMarked(textarea, '| a | b |\n| --- | --- |\n| c | d |[[]]');
  });

  it.each([
    ['a markdown table', { plain: '| a | b |\n| --- | --- |\n| c | d |' }],
    [
      'a one-column HTML table with plain lines',
      { html: '<TABLE><tr><td>x</td></tr></TABLE>', plain: 'x\ny' },
    ],
    ['one line with tabs', { plain: 'a\tb' }],
    ['plain lines', { plain: 'one\ntwo' }],
    ['HTML without a table', { html: '<p>hi</p>', plain: 'a\tb' }],
  ])('leaves %s to the browser', (_, data) => {
    const { textarea, onChange } = setup();
    // HTML without a table still lets tab-separated text become a table; here it is one line.
    expect(paste(textarea, data)).toBe(true);
    expect(onChange).not.toHaveBeenCalled();
  });

  it('puts a fenced block pasted right after the code button in place of the empty fence', async () => {
    const { textarea } = setup('Intro[[]]');
    click('Codeblock');
    await expectMarked(textarea, 'Intro\n\n```\n[[code]]\n```\n\n');
    expect(paste(textarea, { plain: '\n```py\nprint(1)\n```\n' })).toBe(false);
    await expectMarked(textarea, 'Intro\n\n```py\nprint(1)\n```[[]]\n\n');
    click('Rückgängig');
    await waitFor(() => expect(textarea.value).toBe('Intro\n\n```\ncode\n```\n\n'));
  });

  it('keeps very long texts whole through commands and undo', async () => {
    const long = 'Satz mit $x$ und Text. '.repeat(10_000);
    const { textarea } = setup(`${long}[[]]`);
    click('Fett');
    await waitFor(() => expect(textarea.value).toBe(`${long}**Fetter Text**`));
    act(() => click('Rückgängig'));
    await waitFor(() => expect(textarea.value).toBe(long));
  });
});
