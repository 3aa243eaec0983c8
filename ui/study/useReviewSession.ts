// The state of one running study session: loading its cards, the queue, the answer side, the
// due previews, storing ratings, free-practice answers and the timer that brings learning
// cards back.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { withWriteFailureReason } from '@/data/writeFailure';
import { useI18n } from '@/i18n/I18nProvider';
import type { TranslationKey } from '@/i18n/de';
import { rateStudyCard } from './rateStudyCard';
import {
  applyPracticeOutcome,
  applyScheduledOutcome,
  createReviewQueue,
  EMPTY_QUEUE,
  nextWaitingCard,
  releaseDueCards,
  removeFromQueue,
  replaceReloadedCards,
  shuffleWithSiblingSpacing,
  type ReviewQueue,
} from './reviewQueue';
import { previewCardDueDates, type DuePreview, type ReviewRating } from './scheduling';
import { loadStudyCards, type StudyCard } from './studyCards';

export type StudyMode = 'scheduled' | 'practice';

export const WAIT_TICK_MS = 1000;

export interface ReviewSessionState {
  current: StudyCard | null;
  total: number;
  completed: number;
  /** 0 to 100, not rounded. */
  progress: number;
  revealed: boolean;
  setRevealed: (revealed: boolean) => void;
  loading: boolean;
  saving: boolean;
  /** A translated sentence, or null. */
  error: string | null;
  /** Scheduled mode with a current card: Again, Hard, Good, Easy; else empty. */
  previews: DuePreview[];
  nextWaiting: StudyCard | null;
  /** The card after the current one, as the queue stands. */
  upcoming: StudyCard | null;
  waitSeconds: number;
  waiting: boolean;
  finished: boolean;
  rateCard: (rating: ReviewRating) => Promise<void>;
  practiceCard: (again: boolean) => void;
  /** Rejects when the cards could not be read again. */
  refreshEditedCards: () => Promise<void>;
  removeCard: (cardId: string) => void;
  reload: () => Promise<void>;
}

/** The session's decks: the list, or the one deck; empty ids dropped. */
export function sessionDeckIds(deckId: string, deckIds?: readonly string[]): string[] {
  return (deckIds ?? [deckId]).filter((id) => id !== '');
}

export function useReviewSession(
  deckId: string,
  mode: StudyMode,
  practiceCardId: string | null,
  deckIds?: readonly string[],
): ReviewSessionState {
  const { t } = useI18n();
  // Compared as text, so a new list with the same ids does not reload.
  const idsKey = sessionDeckIds(deckId, deckIds).join('|');
  const ids = useMemo(() => (idsKey === '' ? [] : idsKey.split('|')), [idsKey]);

  const [queue, setQueue] = useState<ReviewQueue>(EMPTY_QUEUE);
  // The card whose answer is shown: a card that becomes current starts with its question.
  const [revealedId, setRevealedId] = useState<string | null>(null);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [errorKey, setErrorKey] = useState<TranslationKey | null>(null);
  // What made the last rating fail, when the user can act on it (a full disk, say).
  const [errorCause, setErrorCause] = useState<unknown>(null);
  const [now, setNow] = useState(() => Date.now());
  const savingRef = useRef(false);
  // Only the latest load may fill the queue.
  const loadRun = useRef(0);

  const reload = useCallback(async () => {
    const run = ++loadRun.current;
    setLoading(true);
    setErrorKey(null);
    setRevealedId(null);
    setQueue(EMPTY_QUEUE);
    try {
      const loaded = await loadStudyCards(ids, mode === 'scheduled');
      let cards = shuffleWithSiblingSpacing(loaded);
      if (mode === 'practice' && practiceCardId !== null) {
        cards = cards.filter((card) => card.id === practiceCardId);
      }
      if (run === loadRun.current) setQueue(createReviewQueue(cards));
    } catch (caught) {
      console.error(caught);
      if (run === loadRun.current) setErrorKey('reviewSession.errors.loadCards');
    } finally {
      if (run === loadRun.current) {
        setLoading(false);
        setNow(Date.now());
      }
    }
  }, [ids, mode, practiceCardId]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const current = queue.ready[0] ?? null;
  const currentId = current?.id ?? null;
  const revealed = currentId !== null && revealedId === currentId;
  const setRevealed = useCallback(
    (shown: boolean) => setRevealedId(shown ? currentId : null),
    [currentId],
  );

  // Computed when a card becomes current (or its record or the mode changes), then kept.
  const previews = useMemo(
    () => (mode === 'scheduled' && current ? previewCardDueDates(current.fsrsCard) : []),
    [current, mode],
  );

  const waitingCount = queue.waiting.length;
  useEffect(() => {
    if (mode !== 'scheduled' || loading || waitingCount === 0) return;
    const timer = window.setInterval(() => {
      const tick = new Date();
      setNow(tick.getTime());
      setQueue((latest) => releaseDueCards(latest, tick));
    }, WAIT_TICK_MS);
    return () => window.clearInterval(timer);
  }, [mode, loading, waitingCount]);

  const rateCard = useCallback(
    async (rating: ReviewRating) => {
      if (!current || savingRef.current || mode === 'practice') return;
      savingRef.current = true;
      setSaving(true);
      setErrorKey(null);
      try {
        const nextCard = await rateStudyCard(current, rating);
        const at = new Date();
        setNow(at.getTime());
        setQueue((latest) => applyScheduledOutcome(latest, current.id, nextCard, at));
        setRevealedId(null);
      } catch (caught) {
        console.error(caught);
        setErrorKey('reviewSession.errors.saveRating');
        setErrorCause(caught);
      } finally {
        savingRef.current = false;
        setSaving(false);
      }
    },
    [current, mode],
  );

  const practiceCard = useCallback(
    (again: boolean) => {
      if (!current || mode === 'scheduled') return;
      setQueue((latest) => applyPracticeOutcome(latest, again));
      setRevealedId(null);
      setErrorKey(null);
    },
    [current, mode],
  );

  const refreshEditedCards = useCallback(async () => {
    const reloaded = await loadStudyCards(ids, false);
    setQueue((latest) => replaceReloadedCards(latest, reloaded));
  }, [ids]);

  const removeCard = useCallback((cardId: string) => {
    setQueue((latest) => removeFromQueue(latest, cardId));
    setRevealedId(null);
    setErrorKey(null);
  }, []);

  const total = queue.total;
  const completed =
    mode === 'scheduled'
      ? queue.reviewedIds.length
      : Math.max(0, total - queue.ready.length - queue.waiting.length);
  const nextWaiting = nextWaitingCard(queue);
  const waitSeconds = nextWaiting
    ? Math.max(0, Math.ceil((nextWaiting.fsrsCard.due.getTime() - now) / 1000))
    : 0;

  return {
    current,
    total,
    completed,
    progress: total === 0 ? 0 : Math.min(100, (completed / total) * 100),
    revealed,
    setRevealed,
    loading,
    saving,
    error:
      errorKey === 'reviewSession.errors.saveRating'
        ? withWriteFailureReason(t(errorKey), errorCause, t)
        : errorKey && t(errorKey),
    previews,
    nextWaiting,
    upcoming: queue.ready[1] ?? null,
    waitSeconds,
    waiting: !loading && !current && nextWaiting !== null,
    finished: !loading && total > 0 && queue.ready.length === 0 && queue.waiting.length === 0,
    rateCard,
    practiceCard,
    refreshEditedCards,
    removeCard,
    reload,
  };
}
