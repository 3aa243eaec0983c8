// A card package as KORVAN Selka hands it over, and the two backend commands that read and
// remove its file. The backend has checked every package it answers, so the page trusts its shape.
import { invoke } from '@/platform/core';

export interface SelkaTransferSource {
  application: string;
  notePath: string;
}

export type SelkaTransferCard =
  | { type: 'basic'; front: string; back: string }
  | { type: 'cloze'; text: string; extra: string }
  | {
      type: 'multipleChoice';
      question: string;
      choices: string[];
      correctChoiceIndex: number;
      explanation: string;
    }
  | { type: 'termDefinition'; term: string; definition: string };

export interface SelkaTransferPackage {
  schemaVersion: number;
  source: SelkaTransferSource;
  cards: SelkaTransferCard[];
}

/** Reads and checks the package the token names; rejects with the backend's German text. */
export function readCardTransfer(token: string): Promise<SelkaTransferPackage> {
  return invoke<SelkaTransferPackage>('read_selka_card_transfer', { token });
}

/** Removes the package file; one that is already gone counts as removed. */
export async function discardCardTransfer(token: string): Promise<void> {
  await invoke<null>('discard_selka_card_transfer', { token });
}
