import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Button, buttonVariants } from './button';

const classesOf = (el: Element) => el.className.split(/\s+/);
const tokens = (classes: string) => classes.split(/\s+/);

describe('Button', () => {
  it('renders the default variant and size', () => {
    render(<Button>Review</Button>);
    const button = screen.getByRole('button', { name: 'Review' });
    expect(button.getAttribute('data-slot')).toBe('button');
    expect(classesOf(button)).toEqual(expect.arrayContaining(['h-8', 'bg-primary']));
  });

  it.each([
    ['default', 'bg-primary'],
    ['outline', 'dark:bg-transparent'],
    ['secondary', 'bg-secondary'],
    ['ghost', 'dark:hover:bg-muted/50'],
    ['destructive', 'bg-destructive/10'],
    ['link', 'underline-offset-4'],
  ] as const)('variant %s adds %s and no other fill', (variant, marker) => {
    const classes = tokens(buttonVariants({ variant }));
    expect(classes).toContain(marker);
    if (variant !== 'default') expect(classes).not.toContain('bg-primary');
  });

  it.each([
    ['default', 'h-8'],
    ['xs', 'h-6'],
    ['sm', 'h-7'],
    ['lg', 'h-9'],
    ['icon', 'size-8'],
    ['icon-xs', 'size-6'],
    ['icon-sm', 'size-7'],
    ['icon-lg', 'size-9'],
  ] as const)('size %s adds %s', (size, marker) => {
    const classes = tokens(buttonVariants({ size }));
    expect(classes).toContain(marker);
    if (size !== 'default') expect(classes).not.toContain('h-8');
  });

  it('disables the native button and dims it', () => {
    render(<Button disabled>Review</Button>);
    const button = screen.getByRole('button');
    expect(button.hasAttribute('disabled')).toBe(true);
    expect(classesOf(button)).toContain('disabled:opacity-50');
  });

  it('lets caller classes override the recipe and passes other props through', () => {
    render(
      <Button className="h-12" variant="outline" type="submit" aria-label="Save">
        S
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Save' });
    expect(classesOf(button)).toContain('h-12');
    expect(classesOf(button)).not.toContain('h-8');
    expect(button.getAttribute('type')).toBe('submit');
  });
});
