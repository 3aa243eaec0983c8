import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import { DeleteCardDialog } from './DeleteCardDialog';
import { OcclusionReviewPanel } from './OcclusionReviewPanel';
import { RatingButtons } from './RatingButtons';
import { useEnterToReveal } from './useEnterToReveal';

function EnterProbe({ onReveal, enabled = true }: { onReveal: () => void; enabled?: boolean }) {
  useEnterToReveal(enabled, onReveal);
  return (
    <div>
      <button type="button">Knopf</button>
      <a href="#x">Link</a>
      <span role="button">Rolle</span>
      <input aria-label="text" type="text" />
      <input aria-label="number" type="number" />
      <input aria-label="checkbox" type="checkbox" />
      <textarea aria-label="area" />
      <div aria-label="editable" contentEditable suppressContentEditableWarning>
        <span>inside</span>
      </div>
      <p>Absatz</p>
    </div>
  );
}

describe('Enter to reveal', () => {
  it.each([
    { name: 'on the page', target: () => screen.getByText('Absatz'), reveals: true },
    { name: 'in a text field', target: () => screen.getByLabelText('text'), reveals: true },
    { name: 'in a number field', target: () => screen.getByLabelText('number'), reveals: true },
    { name: 'on a check box', target: () => screen.getByLabelText('checkbox'), reveals: false },
    { name: 'on a button', target: () => screen.getByText('Knopf'), reveals: false },
    { name: 'on a link', target: () => screen.getByText('Link'), reveals: false },
    { name: 'on a role=button', target: () => screen.getByText('Rolle'), reveals: false },
    { name: 'in a text area', target: () => screen.getByLabelText('area'), reveals: false },
    { name: 'in editable content', target: () => screen.getByText('inside'), reveals: false },
  ])('$name: reveals=$reveals', ({ target, reveals }) => {
    const onReveal = vi.fn();
    render(<EnterProbe onReveal={onReveal} />);
    const event = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    target().dispatchEvent(event);
    expect(onReveal).toHaveBeenCalledTimes(reveals ? 1 : 0);
    expect(event.defaultPrevented).toBe(reveals);
  });

  it.each([
    { name: 'held down', init: { repeat: true } },
    { name: 'with Shift', init: { shiftKey: true } },
    { name: 'with Ctrl', init: { ctrlKey: true } },
    { name: 'with Alt', init: { altKey: true } },
    { name: 'with Meta', init: { metaKey: true } },
    { name: 'another key', init: { key: ' ' } },
  ])('ignores Enter $name', ({ init }) => {
    const onReveal = vi.fn();
    render(<EnterProbe onReveal={onReveal} />);
    fireEvent.keyDown(screen.getByText('Absatz'), { key: 'Enter', ...init });
    expect(onReveal).not.toHaveBeenCalled();
  });

  it('listens only while enabled', () => {
    const onReveal = vi.fn();
    const { rerender } = render(<EnterProbe onReveal={onReveal} enabled={false} />);
    fireEvent.keyDown(window, { key: 'Enter' });
    rerender(<EnterProbe onReveal={onReveal} enabled />);
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(onReveal).toHaveBeenCalledTimes(1);
  });
});

function inGerman(node: React.ReactNode) {
  return render(<I18nProvider language="de">{node}</I18nProvider>);
}

describe('rating buttons', () => {
  const now = Date.now();
  const previews = [1, 2, 3, 4].map((rating) => ({
    rating: rating as 1 | 2 | 3 | 4,
    due: new Date(now - 5 * 60_000),
  }));

  it('disables every button while saving and shows the error below', () => {
    inGerman(<RatingButtons previews={previews} saving error="Kaputt" onRate={() => undefined} />);
    const buttons = screen.getAllByRole('button') as HTMLButtonElement[];
    expect(buttons.map((button) => button.disabled)).toEqual([true, true, true, true]);
    expect(screen.getByText('Kaputt')).toBeTruthy();
  });

  it('labels a due time in the past with 1 minute and rates on click', () => {
    const onRate = vi.fn();
    inGerman(<RatingButtons previews={previews} saving={false} error={null} onRate={onRate} />);
    const good = screen.getByRole('button', { name: /^Gut/ });
    expect(good.textContent).toBe('Gut1 Min.');
    fireEvent.click(good);
    expect(onRate).toHaveBeenCalledWith(3);
  });
});

describe('delete confirmation', () => {
  it.each([
    { busy: false, cancels: 1 },
    { busy: true, cancels: 0 },
  ])('Escape with busy=$busy', ({ busy, cancels }) => {
    const onCancel = vi.fn();
    inGerman(
      <DeleteCardDialog
        open
        busy={busy}
        error={null}
        onCancel={onCancel}
        onConfirm={() => undefined}
      />,
    );
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(cancels);
    if (busy) expect(screen.getByText('Wird gelöscht...')).toBeTruthy();
  });

  it('renders nothing while closed', () => {
    inGerman(
      <DeleteCardDialog
        open={false}
        busy={false}
        error={null}
        onCancel={vi.fn()}
        onConfirm={vi.fn()}
      />,
    );
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('occlusion panel', () => {
  const content = {
    imageAssetId: 'img',
    mode: 'hide-one',
    prompt: '',
    masks: [
      { id: 'm1', x: 0, y: 0, width: 0.1, height: 0.1, label: 'Herz', hint: 'links' },
      { id: 'm2', x: 0.5, y: 0.5, width: 0.1, height: 0.1, label: '' },
    ],
  };
  const card = (templateKey: string) => ({
    id: 'c',
    type: 'image-occlusion',
    templateKey,
    noteContent: content,
    front: '',
    back: '',
    frontMedia: [],
    backMedia: [],
  });

  it.each([
    { key: 'mask:m1', position: 'Bereich 1 von 2', solution: 'Herz' },
    { key: 'mask:m2', position: 'Bereich 2 von 2', solution: '-' },
    { key: 'mask:gone', position: 'Bereich 1 von 2', solution: '-' },
  ])('$key shows $position and $solution', ({ key, position, solution }) => {
    inGerman(
      <OcclusionReviewPanel
        card={card(key)}
        revealed
        previews={[]}
        saving={false}
        error={null}
        onReveal={vi.fn()}
        onRate={vi.fn()}
      />,
    );
    expect(screen.getByText(position)).toBeTruthy();
    expect(screen.getByTestId('occlusion-solution').textContent).toBe(solution);
  });
});
