// The images of a draft: files picked and not stored yet, and stored images the user removed.
import { useCallback, useMemo, useState } from 'react';
import type { CardMedia, NoteCard } from '../cardRepository';

export interface CardMediaDraft {
  frontFiles: File[];
  backFiles: File[];
  removedMedia: CardMedia[];
  /** The card's stored images of each side without the removed ones. */
  existingFront: CardMedia[];
  existingBack: CardMedia[];
  markRemoved: (media: CardMedia) => void;
  addFrontFiles: (files: readonly File[]) => void;
  addBackFiles: (files: readonly File[]) => void;
  removeFrontFile: (position: number) => void;
  removeBackFile: (position: number) => void;
  /** Drops every pick and removal. */
  clear: () => void;
  /** Replaces the picked files of both sides (a type switch, or its undo). */
  replaceFiles: (front: readonly File[], back: readonly File[]) => void;
}

const dropAt = (position: number) => (files: File[]) =>
  files.filter((_, index) => index !== position);

export function useCardMediaDraft(card: NoteCard | null): CardMediaDraft {
  const [frontFiles, setFrontFiles] = useState<File[]>([]);
  const [backFiles, setBackFiles] = useState<File[]>([]);
  const [removedMedia, setRemovedMedia] = useState<CardMedia[]>([]);

  const { existingFront, existingBack } = useMemo(() => {
    const removed = new Set(removedMedia.map((media) => media.id));
    const kept = (media: readonly CardMedia[] | undefined) =>
      (media ?? []).filter((item) => !removed.has(item.id));
    return { existingFront: kept(card?.frontMedia), existingBack: kept(card?.backMedia) };
  }, [card, removedMedia]);

  const markRemoved = useCallback((media: CardMedia) => {
    setRemovedMedia((current) =>
      current.some((item) => item.id === media.id) ? current : [...current, media],
    );
  }, []);
  const addFrontFiles = useCallback((files: readonly File[]) => {
    setFrontFiles((current) => [...current, ...files]);
  }, []);
  const addBackFiles = useCallback((files: readonly File[]) => {
    setBackFiles((current) => [...current, ...files]);
  }, []);
  const removeFrontFile = useCallback((position: number) => setFrontFiles(dropAt(position)), []);
  const removeBackFile = useCallback((position: number) => setBackFiles(dropAt(position)), []);
  const clear = useCallback(() => {
    setFrontFiles([]);
    setBackFiles([]);
    setRemovedMedia([]);
  }, []);

  const replaceFiles = useCallback((front: readonly File[], back: readonly File[]) => {
    setFrontFiles([...front]);
    setBackFiles([...back]);
  }, []);

  return {
    frontFiles,
    backFiles,
    removedMedia,
    existingFront,
    existingBack,
    markRemoved,
    addFrontFiles,
    addBackFiles,
    removeFrontFile,
    removeBackFile,
    clear,
    replaceFiles,
  };
}
