import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { Modal } from './modal';
import { Popover, PopoverContent, PopoverTitle, PopoverTrigger } from './popover';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from './select';
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './tooltip';

describe('the floating pieces of the kit', () => {
  it.each<{ piece: string; open: ReactNode; slot: string; text: string }>([
    {
      piece: 'modal',
      open: (
        <Modal labelledBy="title">
          <h2 id="title">Delete deck</h2>
          <p>All its cards go too.</p>
        </Modal>
      ),
      slot: 'modal',
      text: 'Delete deckAll its cards go too.',
    },
    {
      piece: 'popover',
      open: (
        <Popover defaultOpen>
          <PopoverTrigger>Open</PopoverTrigger>
          <PopoverContent>
            <PopoverTitle>Colour</PopoverTitle>
          </PopoverContent>
        </Popover>
      ),
      slot: 'popover-content',
      text: 'Colour',
    },
    {
      piece: 'tooltip',
      open: (
        <TooltipProvider>
          <Tooltip defaultOpen>
            <TooltipTrigger>?</TooltipTrigger>
            <TooltipContent>Due today</TooltipContent>
          </Tooltip>
        </TooltipProvider>
      ),
      slot: 'tooltip-content',
      text: 'Due today',
    },
    {
      piece: 'select',
      open: (
        <Select defaultOpen defaultValue="basic">
          <SelectTrigger>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="basic">Basic</SelectItem>
          </SelectContent>
        </Select>
      ),
      slot: 'select-content',
      text: 'Basic',
    },
  ])(
    '$piece mounts its open popup in the body, outside the tree it is declared in',
    ({ open, slot, text }) => {
      // Guards: a part nested where its primitive does not allow it (it throws on render), or a
      // popup that stays inside a container that clips it.
      const { container } = render(<div>{open}</div>);
      const popup = document.body.querySelector(`[data-slot="${slot}"]`);
      expect(popup?.textContent).toBe(text);
      expect(container.contains(popup)).toBe(false);
    },
  );
});
