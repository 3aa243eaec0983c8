import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import { parseOcclusionContent, serializeOcclusionContent } from '../imageOcclusion';
import { pngFile } from '../testSupport';
import { ImageOcclusionEditor } from './ImageOcclusionEditor';

// The canvas shows 200 × 100 pixels on screen; pointer positions below are in those pixels.
const WIDTH = 200;
const HEIGHT = 100;

interface Draft {
  front: string;
  back: string;
  files: File[];
}

function Harness({ initial, report }: { initial: Draft; report: (draft: Draft) => void }) {
  const [front, setFront] = useState(initial.front);
  const [back, setBack] = useState(initial.back);
  const [files, setFiles] = useState(initial.files);
  report({ front, back, files });
  return (
    <ImageOcclusionEditor
      mode="edit"
      front={front}
      pendingFront={files}
      onFrontChange={setFront}
      onBackChange={setBack}
      onFrontFilesAdded={(added) => setFiles((current) => [...current, ...added])}
      onFrontPendingRemoved={(position) =>
        setFiles((current) => current.filter((_, index) => index !== position))
      }
    />
  );
}

function renderEditor(front = serializeOcclusionContent({ masks: [], mode: 'hide-all' })) {
  const state = { draft: { front, back: front, files: [] as File[] } };
  render(
    <I18nProvider language="de">
      <Harness
        initial={{ front, back: front, files: [pngFile('bild.png')] }}
        report={(draft) => (state.draft = draft)}
      />
    </I18nProvider>,
  );
  return {
    content: () => parseOcclusionContent(state.draft.front),
    draft: () => state.draft,
  };
}

const canvas = () => screen.getByTestId('occlusion-canvas');

function drag(target: Element, from: [number, number], to: [number, number]) {
  fireEvent.pointerDown(target, { clientX: from[0], clientY: from[1], button: 0, pointerId: 1 });
  fireEvent.pointerMove(canvas(), { clientX: to[0], clientY: to[1], pointerId: 1 });
  fireEvent.pointerUp(canvas(), { clientX: to[0], clientY: to[1], pointerId: 1 });
}

const draw = (from: [number, number], to: [number, number]) => drag(canvas(), from, to);

const round = (value: number) => Number(value.toFixed(6));

/** The mask list's cards top to bottom as "number label". */
function listed(): string[] {
  return screen.getAllByTestId('mask-card').map((card) => {
    const number = within(card).getAllByRole('button')[0].textContent;
    const label = (within(card).getByPlaceholderText('Beschriftung') as HTMLInputElement).value;
    return `${number} ${label}`;
  });
}

const selectedOnCanvas = () =>
  screen
    .getAllByTestId('occlusion-mask')
    .filter((mask) => mask.getAttribute('aria-pressed') === 'true')
    .map((mask) => mask.textContent);

beforeEach(() => {
  URL.createObjectURL = () => 'blob:test';
  URL.revokeObjectURL = () => undefined;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({
    left: 0,
    top: 0,
    right: WIDTH,
    bottom: HEIGHT,
    width: WIDTH,
    height: HEIGHT,
    x: 0,
    y: 0,
    toJSON: () => ({}),
  });
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('image-occlusion editor', () => {
  it('draws masks in any direction, drops tiny ones, numbers and labels them by the list', () => {
    const editor = renderEditor();
    expect(screen.getByTestId('occlusion-status').textContent).toBe('0 Lernkarten werden erzeugt.');

    // From bottom right to top left.
    draw([150, 80], [50, 20]);
    const [first] = editor.content().masks;
    expect([first.x, first.y, first.width, first.height].map(round)).toEqual([0.25, 0.2, 0.5, 0.6]);
    expect(first.label).toBe('Bereich 1');
    expect(first.hint).toBeUndefined();
    // The cursor waits in the new mask's hint.
    expect(document.activeElement).toBe(screen.getByPlaceholderText('Hinweis (optional)'));
    expect(screen.getByTestId('occlusion-status').textContent).toBe('1 Lernkarte wird erzeugt.');
    // Front and back carry the same content text.
    expect(editor.draft().back).toBe(editor.draft().front);

    // A drag that leaves the image is clamped to its edge.
    draw([180, 60], [400, 300]);
    expect([editor.content().masks[1].x + editor.content().masks[1].width].map(round)).toEqual([1]);

    // Under the minimum in one direction, and a bare click: nothing changes, not the selection.
    const before = editor.draft().front;
    draw([10, 10], [60, 11]);
    draw([10, 10], [10, 10]);
    expect(editor.draft().front).toBe(before);
    expect(selectedOnCanvas()).toEqual(['2']);

    draw([0, 0], [20, 20]);
    expect(listed()).toEqual(['3 Bereich 3', '2 Bereich 2', '1 Bereich 1']);

    // Deleting mask 1, then drawing again: the label counts the masks there are.
    fireEvent.click(
      within(screen.getAllByTestId('mask-card')[2]).getByLabelText('Bereich löschen'),
    );
    draw([100, 0], [140, 40]);
    expect(listed()).toEqual(['3 Bereich 3', '2 Bereich 3', '1 Bereich 2']);
    expect(screen.getAllByTestId('occlusion-mask').map((mask) => mask.textContent)).toEqual([
      '1',
      '2',
      '3',
    ]);

    // Deleting the selected (newest) mask selects the first one left.
    expect(selectedOnCanvas()).toEqual(['3']);
    fireEvent.click(
      within(screen.getAllByTestId('mask-card')[0]).getByLabelText('Bereich löschen'),
    );
    expect(selectedOnCanvas()).toEqual(['1']);
    expect(editor.content().masks.map((mask) => mask.label)).toEqual(['Bereich 2', 'Bereich 3']);
  });

  it('moves a mask against an edge without resizing it, and resizes by a handle', () => {
    const editor = renderEditor();
    draw([40, 20], [80, 60]); // x 0.2, y 0.2, 0.2 × 0.4
    const mask = screen.getAllByTestId('occlusion-mask')[0];

    // Pressing the mask moves it and draws nothing.
    drag(mask, [60, 40], [200, 40]);
    let [moved] = editor.content().masks;
    expect(editor.content().masks).toHaveLength(1);
    expect([moved.x, moved.y, moved.width, moved.height].map(round)).toEqual([0.8, 0.2, 0.2, 0.4]);

    // The left handle dragged past the right edge stops just short of it.
    const handle = screen
      .getAllByTestId('occlusion-mask')[0]
      .querySelector('[data-handle="w"]') as HTMLElement;
    drag(handle, [160, 40], [200, 40]);
    [moved] = editor.content().masks;
    expect([moved.x, moved.width].map(round)).toEqual([0.985, 0.015]);
    expect(round(moved.x + moved.width)).toBe(1);
  });

  it('labels and hints are typed per mask; a cleared hint stays as empty text', () => {
    const editor = renderEditor();
    draw([0, 0], [40, 40]);
    draw([100, 0], [140, 40]);
    const [newest, oldest] = screen.getAllByTestId('mask-card');
    fireEvent.change(within(oldest).getByPlaceholderText('Beschriftung'), {
      target: { value: 'Herz' },
    });
    expect(selectedOnCanvas()).toEqual(['2']);
    fireEvent.focus(within(oldest).getByPlaceholderText('Hinweis (optional)'));
    expect(selectedOnCanvas()).toEqual(['1']);
    fireEvent.change(within(newest).getByPlaceholderText('Hinweis (optional)'), {
      target: { value: 'links' },
    });
    fireEvent.change(within(newest).getByPlaceholderText('Hinweis (optional)'), {
      target: { value: '' },
    });
    expect(editor.content().masks.map(({ label, hint }) => ({ label, hint }))).toEqual([
      { label: 'Herz', hint: undefined },
      { label: 'Bereich 2', hint: '' },
    ]);
  });

  it('Ctrl + wheel zooms in quarter steps between 100 % and 300 %; the bar resets', () => {
    renderEditor();
    const scrollArea = screen.getByTestId('occlusion-scroll-area');
    const percent = () => screen.getByTestId('zoom-percent').textContent;
    const wheel = (deltaY: number, ctrlKey = true) =>
      fireEvent.wheel(scrollArea, { deltaY, ctrlKey });

    expect(screen.getByLabelText('Verkleinern')).toHaveProperty('disabled', true);
    // Without Ctrl the scroll area scrolls as usual.
    expect(wheel(-100, false)).toBe(true);
    expect(percent()).toBe('100%');

    for (let i = 0; i < 4; i += 1) expect(wheel(-100)).toBe(false);
    expect(percent()).toBe('200%');
    expect(canvas().style.transform).toBe('scale(2)');
    for (let i = 0; i < 6; i += 1) wheel(-100);
    expect(percent()).toBe('300%');
    expect(screen.getByLabelText('Vergrößern')).toHaveProperty('disabled', true);
    wheel(100);
    expect(percent()).toBe('275%');

    fireEvent.click(screen.getByLabelText('Zoom zurücksetzen'));
    expect(percent()).toBe('100%');
    fireEvent.click(screen.getByLabelText('Vergrößern'));
    expect(percent()).toBe('125%');
  });

  // Guards: a 600 × 400 image replacing a 120 × 80 one squeezed into the old canvas size.
  it('measures the canvas from each image once it has loaded', async () => {
    let made = 0;
    URL.createObjectURL = () => `blob:image-${(made += 1)}`;
    renderEditor();
    const size = (element: HTMLElement) => [element.style.width, element.style.height];
    const load = (width: number, height: number) => {
      const image = canvas().querySelector('img')!;
      Object.defineProperty(image, 'naturalWidth', { value: width, configurable: true });
      Object.defineProperty(image, 'naturalHeight', { value: height, configurable: true });
      fireEvent.load(image);
    };

    load(120, 80);
    expect(size(canvas())).toEqual(['120px', '80px']);
    act(() => {
      fireEvent.change(screen.getByTestId('occlusion-file-input'), {
        target: { files: [pngFile('gross.png')] },
      });
    });
    // Taken once its bytes were read; while it loads, the old size holds nothing.
    await waitFor(() => expect(size(canvas())).toEqual(['', '']));
    load(600, 400);
    expect(size(canvas())).toEqual(['600px', '400px']);
    // The scroll area's wrapper follows, zoomed.
    fireEvent.click(screen.getByLabelText('Vergrößern'));
    expect(size(canvas().parentElement!)).toEqual(['750px', '500px']);
  });

  it('a new image replaces the picked one and clears the masks; the mode is written', async () => {
    const editor = renderEditor();
    draw([0, 0], [40, 40]);
    draw([100, 0], [140, 40]);
    fireEvent.click(screen.getByRole('button', { name: /Nur aktive Maske verdecken/ }));
    expect(editor.content().mode).toBe('hide-one');

    const replacement = pngFile('neu.png');
    act(() => {
      fireEvent.change(screen.getByTestId('occlusion-file-input'), {
        target: { files: [replacement] },
      });
    });
    // Taken once its bytes were read; the file and the cleared masks may land in separate
    // renders on a busy machine, so both are waited for.
    await waitFor(() => {
      expect(editor.draft().files).toEqual([replacement]);
      expect(editor.content().masks).toEqual([]);
    });
    expect(editor.content().mode).toBe('hide-one');
    expect(screen.getByTestId('occlusion-status').textContent).toBe('0 Lernkarten werden erzeugt.');
    expect(screen.getByText('Noch kein Bereich angelegt.')).toBeTruthy();
  });

  it('refuses a text file named as a PNG with the image text, keeping the image it had', async () => {
    // Guards: a file that only claims to be an image shown as a broken strip, with no message.
    const editor = renderEditor();
    draw([0, 0], [40, 40]);
    const fake = new File(['kein Bild'], 'fake.png', { type: 'image/png' });
    fireEvent.change(screen.getByTestId('occlusion-file-input'), { target: { files: [fake] } });
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Nur PNG, JPEG und WebP werden unterstützt.',
    );
    expect(editor.draft().files).not.toContain(fake);
    expect(editor.content().masks).toHaveLength(1);
  });
});
