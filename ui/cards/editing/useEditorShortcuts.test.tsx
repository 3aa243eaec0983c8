import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useEditorShortcuts, type EditorShortcutsInput } from './useEditorShortcuts';

function mount(overrides: Partial<EditorShortcutsInput> = {}) {
  const onSave = vi.fn();
  const input = { open: true, canSave: true, saving: false, onSave, ...overrides };
  const hook = renderHook((props: EditorShortcutsInput) => useEditorShortcuts(props), {
    initialProps: input,
  });
  return { onSave, hook, input };
}

/** Fires the key on a fresh element of the given markup; answers whether its default was kept. */
function press(markup: string, init: KeyboardEventInit): boolean {
  const host = document.createElement('div');
  host.innerHTML = markup;
  document.body.append(host);
  const target = host.querySelector('[data-target]') ?? host;
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  host.remove();
  return !event.defaultPrevented;
}

afterEach(() => {
  document.body.innerHTML = '';
});

const PLAIN = '<div data-target tabindex="0"></div>';

describe('editor shortcuts', () => {
  it.each([
    { name: 'Enter on the dialog body', markup: PLAIN, init: { key: 'Enter' }, saves: true },
    {
      name: 'Enter in a text area',
      markup: '<textarea data-target></textarea>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Shift+Enter in a text area',
      markup: '<textarea data-target></textarea>',
      init: { key: 'Enter', shiftKey: true },
      saves: false,
    },
    {
      name: 'Enter in a single-line field',
      markup: '<input data-target />',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter in a checkbox',
      markup: '<input type="checkbox" data-target />',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter in an editable element',
      markup: '<div contenteditable="true" data-target></div>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter on a button',
      markup: '<button data-target>x</button>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter inside a button',
      markup: '<button><span data-target>x</span></button>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter on a select',
      markup: '<select data-target></select>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter on a link',
      markup: '<a href="#" data-target>x</a>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Enter on a role=button',
      markup: '<div role="button"><i data-target></i></div>',
      init: { key: 'Enter' },
      saves: false,
    },
    {
      name: 'Ctrl+Enter in a text area',
      markup: '<textarea data-target></textarea>',
      init: { key: 'Enter', ctrlKey: true },
      saves: true,
    },
    {
      name: 'Meta+Enter on a button',
      markup: '<button data-target>x</button>',
      init: { key: 'Enter', metaKey: true },
      saves: true,
    },
    {
      name: 'a held Enter (repeat)',
      markup: PLAIN,
      init: { key: 'Enter', repeat: true },
      saves: false,
    },
    { name: 'another key', markup: PLAIN, init: { key: 'a' }, saves: false },
  ])('$name saves: $saves', ({ markup, init, saves }) => {
    const { onSave } = mount();
    const keptDefault = press(markup, init);
    expect(onSave).toHaveBeenCalledTimes(saves ? 1 : 0);
    // A save cancels the key's own action, so Ctrl+Enter in a text area adds no line break.
    expect(keptDefault).toBe(!saves);
  });

  it.each([
    { name: 'while the draft is invalid', overrides: { canSave: false } },
    { name: 'while a save runs', overrides: { saving: true } },
  ])('Enter and Ctrl+Enter do nothing $name', ({ overrides }) => {
    const { onSave } = mount(overrides);
    expect(press(PLAIN, { key: 'Enter' })).toBe(true);
    expect(press(PLAIN, { key: 'Enter', ctrlKey: true })).toBe(true);
    expect(onSave).not.toHaveBeenCalled();
  });

  it('listens only while open, and stops when unmounted', () => {
    const { onSave, hook, input } = mount({ open: false });
    press(PLAIN, { key: 'Enter' });
    expect(onSave).not.toHaveBeenCalled();
    hook.rerender({ ...input, open: true });
    press(PLAIN, { key: 'Enter' });
    expect(onSave).toHaveBeenCalledTimes(1);
    hook.unmount();
    press(PLAIN, { key: 'Enter' });
    expect(onSave).toHaveBeenCalledTimes(1);
  });

  it('leaves Escape alone: the dialog closes on it, once', () => {
    mount();
    expect(press(PLAIN, { key: 'Escape' })).toBe(true);
  });
});
