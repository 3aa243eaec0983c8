import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Progress } from './progress';

describe('Progress', () => {
  it.each([
    [50, '50%'],
    [0, '0%'],
    [100, '100%'],
  ])('value %i fills %s of the track', (value, width) => {
    const { container } = render(<Progress value={value} />);
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe(String(value));
    const indicator = container.querySelector<HTMLElement>('[data-slot="progress-indicator"]');
    expect(indicator?.style.width).toBe(width);
    expect(indicator?.parentElement?.getAttribute('data-slot')).toBe('progress-track');
  });

  it('puts children before the track', () => {
    render(
      <Progress value={10}>
        <span>Cards</span>
      </Progress>,
    );
    const root = screen.getByRole('progressbar');
    // The primitive appends a visually hidden node of its own after the track.
    expect(root.children[0]?.textContent).toBe('Cards');
    expect(root.children[1]?.getAttribute('data-slot')).toBe('progress-track');
  });
});
