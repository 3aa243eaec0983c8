import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PlaceholderRoot } from './PlaceholderRoot';

afterEach(() => document.documentElement.removeAttribute('data-korvan-mounted'));

describe('PlaceholderRoot', () => {
  it('shows the product name and tells the shell it has mounted', () => {
    const onMounted = vi.fn();
    window.addEventListener('korvan-learn:root-mounted', onMounted);
    render(<PlaceholderRoot />);
    window.removeEventListener('korvan-learn:root-mounted', onMounted);

    expect(screen.getByRole('heading', { name: 'KORVAN Dedod' })).toBeTruthy();
    expect(document.documentElement.getAttribute('data-korvan-mounted')).toBe('true');
    expect(onMounted).toHaveBeenCalledTimes(1);
  });
});
