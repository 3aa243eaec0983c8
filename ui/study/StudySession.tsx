// The screen of one study session: the current card with its answer, ratings or practice
// answers, switching between scheduled study and free practice, editing and deleting the shown
// card, and the empty, waiting and completed states.
import { ArrowLeft, Brain, Eye, Pencil, Trash2, Zap } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';
import { CardEditorDialogOnDemand } from '@/cards/dialog/CardEditorDialogOnDemand';
import type { CardEditorDraft } from '@/cards/editing/editorDraft';
import { useCardEditorController } from '@/cards/editing/useCardEditorController';
import { useDeckCards } from '@/cards/editing/useDeckCards';
import { StudyCardView } from '@/cards/renderers/StudyCardView';
import { useUpcomingAnswer } from '@/cards/renderers/useUpcomingAnswer';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { Progress } from '@/components/ui/progress';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import { CurrentDeckLine, resolveCurrentDeckName } from './CurrentDeckLine';
import { DeleteCardDialog } from './DeleteCardDialog';
import { OcclusionReviewPanel } from './OcclusionReviewPanel';
import { PracticeControls } from './PracticeControls';
import { RatingButtons } from './RatingButtons';
import { SessionCompleteScreen, SessionEmptyScreen, SessionErrorScreen } from './SessionScreens';
import { useEnterToReveal } from './useEnterToReveal';
import { useReviewSession, type StudyMode } from './useReviewSession';
import { WaitingScreen } from './WaitingScreen';

export interface StudySessionProps {
  /** The session's deck; with several decks, the first chosen one. */
  deck: { id: string; name: string };
  onBack: () => void;
  /** Only the starting mode. */
  initialMode?: StudyMode;
  /** Decks studied together; without it the session studies `deck` alone. */
  selectedDeckIds?: readonly string[];
  deckNamesById?: Readonly<Record<string, string>>;
  /** Shown instead of the deck's name. */
  sessionTitle?: string;
}

export function StudySession({
  deck,
  onBack,
  initialMode = 'scheduled',
  selectedDeckIds,
  deckNamesById,
  sessionTitle,
}: StudySessionProps) {
  const { t } = useI18n();
  const [mode, setMode] = useState<StudyMode>(initialMode);
  const [practiceCardId, setPracticeCardId] = useState<string | null>(null);
  const [deleteTargetId, setDeleteTargetId] = useState<string | null>(null);
  const session = useReviewSession(deck.id, mode, practiceCardId, selectedDeckIds);
  const { current } = session;
  useUpcomingAnswer(session.upcoming);

  const deckCards = useDeckCards(current?.deckId ?? deck.id);
  const editor = useCardEditorController({
    createCard: deckCards.createCard,
    updateCard: deckCards.updateCard,
    refresh: deckCards.refresh,
  });
  const editableCard = current ? deckCards.cards.find((card) => card.id === current.id) : undefined;
  const deletingRef = useRef(false);

  const practise = useCallback((cardId?: string) => {
    setDeleteTargetId(null);
    setPracticeCardId(cardId ?? null);
    setMode('practice');
  }, []);

  const backToScheduled = useCallback(() => {
    setDeleteTargetId(null);
    setPracticeCardId(null);
    setMode('scheduled');
  }, []);

  const { refreshEditedCards, removeCard, setRevealed } = session;
  const { saveEditor } = editor;
  const saveEdit = useCallback(
    async (draft: CardEditorDraft) => {
      await saveEditor(draft);
      await refreshEditedCards();
    },
    [refreshEditedCards, saveEditor],
  );

  const deleteOpen = current !== null && deleteTargetId === current.id;
  const confirmDelete = async () => {
    if (!deleteOpen || !current || session.saving || deletingRef.current || deckCards.deleting) {
      return;
    }
    deletingRef.current = true;
    try {
      await deckCards.deleteCard(current.id);
      removeCard(current.id);
      setDeleteTargetId(null);
    } catch {
      // The confirmation stays open with the card list's error.
    } finally {
      deletingRef.current = false;
    }
  };

  const reveal = useCallback(() => setRevealed(true), [setRevealed]);
  useEnterToReveal(
    current !== null &&
      !session.loading &&
      !session.finished &&
      !session.revealed &&
      !editor.editorOpen &&
      deleteTargetId === null,
    reveal,
  );

  if (session.loading) {
    return <p className="py-10 text-center text-muted-foreground">{t('reviewSession.loading')}</p>;
  }
  if (session.error && !current)
    return <SessionErrorScreen error={session.error} onBack={onBack} />;
  if (session.total === 0) {
    return (
      <SessionEmptyScreen
        mode={mode}
        onBack={onBack}
        onPractice={() => practise()}
        onBackToScheduled={backToScheduled}
      />
    );
  }
  if (session.waiting) {
    const next = session.nextWaiting;
    return (
      <WaitingScreen
        seconds={session.waitSeconds}
        onPracticeCard={() => practise(next?.id)}
        onPracticeDeck={() => practise()}
        onBack={onBack}
      />
    );
  }
  if (session.finished) {
    return (
      <SessionCompleteScreen
        mode={mode}
        total={session.total}
        onBack={onBack}
        onPractice={() => practise()}
        onRestart={() => void session.reload()}
        onBackToScheduled={backToScheduled}
      />
    );
  }
  if (!current) return null;

  const occlusion = current.type === 'image-occlusion';
  const busy = session.saving || deckCards.deleting;
  const practice = mode === 'practice';
  const deckName =
    sessionTitle !== undefined || (selectedDeckIds?.length ?? 0) > 1
      ? resolveCurrentDeckName(current.deckId, deckNamesById, deck)
      : null;
  const revealKey =
    current.type === 'typed-recall'
      ? 'reviewSession.typedRecall.checkAnswer'
      : current.type === 'multiple-choice'
        ? 'reviewSession.multipleChoice.checkAnswer'
        : 'reviewSession.showAnswer';

  return (
    <div className={cn('mx-auto w-full space-y-5', occlusion ? 'max-w-6xl' : 'max-w-3xl')}>
      <div className="flex items-center justify-between gap-3">
        <Button variant="outline" size="sm" onClick={onBack}>
          <ArrowLeft data-icon="inline-start" />
          {t('reviewSession.exit')}
        </Button>
        <div className="flex items-center gap-3">
          <Button
            variant="outline"
            size="sm"
            disabled={busy || editor.editorOpen}
            onClick={practice ? backToScheduled : () => practise()}
          >
            <Zap data-icon="inline-start" />
            {practice ? t('reviewSession.practice.back') : t('reviewSession.practice.start')}
          </Button>
          <span
            className="text-sm tabular-nums text-muted-foreground"
            data-testid="session-counter"
          >
            {Math.min(session.completed + 1, session.total)} / {session.total}
          </span>
        </div>
      </div>

      <div className="space-y-3">
        <div className="flex items-center justify-between gap-3">
          <div className="min-w-0">
            <p className="text-xs font-semibold tracking-wide text-brand uppercase">
              {practice ? t('reviewSession.mode.practice') : t('reviewSession.mode.scheduled')}
            </p>
            <TruncatedText
              as="h2"
              text={sessionTitle ?? deck.name}
              className="text-2xl font-semibold"
            />
          </div>
          <Brain className="size-7 shrink-0 text-brand" />
        </div>
        <Progress value={session.progress} aria-label={t('reviewSession.progressAria')} />
        {deckName !== null && <CurrentDeckLine name={deckName} />}
      </div>

      {deckCards.error && (
        <p role="alert" className="text-sm text-destructive">
          {deckCards.error}
        </p>
      )}

      <div
        className={cn(occlusion && 'grid gap-5 md:grid-cols-[1fr_240px] lg:grid-cols-[1fr_270px]')}
      >
        <div className="flex flex-col gap-1">
          {/* Above the card, not over it: the card's own chips sit in its top corner. */}
          <div className="flex justify-end gap-1">
            <Button
              variant="ghost"
              size="icon-sm"
              aria-label={t('reviewSession.editCard')}
              title={t('reviewSession.editCard')}
              disabled={!editableCard || busy}
              onClick={() => editableCard && editor.openEdit(editableCard)}
            >
              <Pencil />
            </Button>
            <Button
              variant="ghost"
              size="icon-sm"
              className="text-destructive"
              aria-label={t('reviewSession.deleteCard')}
              title={t('reviewSession.deleteCard')}
              disabled={busy}
              onClick={() => setDeleteTargetId(current.id)}
            >
              <Trash2 />
            </Button>
          </div>
          <StudyCardView card={current} revealed={session.revealed} />
        </div>

        {occlusion ? (
          <OcclusionReviewPanel
            card={current}
            revealed={session.revealed}
            previews={session.previews}
            saving={session.saving}
            error={session.error}
            onReveal={reveal}
            onRate={(rating) => void session.rateCard(rating)}
            practice={practice}
            onPracticeAgain={() => session.practiceCard(true)}
            onPracticeNext={() => session.practiceCard(false)}
          />
        ) : !session.revealed ? (
          <div className="mt-5 flex justify-center">
            <Button size="lg" onClick={reveal}>
              <Eye data-icon="inline-start" />
              {t(revealKey)}
            </Button>
          </div>
        ) : (
          <div className="mt-5">
            {practice ? (
              <PracticeControls
                onAgain={() => session.practiceCard(true)}
                onNext={() => session.practiceCard(false)}
              />
            ) : (
              <RatingButtons
                previews={session.previews}
                saving={session.saving}
                error={session.error}
                onRate={(rating) => void session.rateCard(rating)}
              />
            )}
          </div>
        )}
      </div>

      <DeleteCardDialog
        open={deleteOpen}
        busy={deckCards.deleting}
        error={deckCards.error}
        onCancel={() => setDeleteTargetId(null)}
        onConfirm={() => void confirmDelete()}
      />
      <CardEditorDialogOnDemand
        open={editor.editorOpen}
        card={editor.editingCard}
        onClose={editor.closeEditor}
        onSave={saveEdit}
      />
    </div>
  );
}
