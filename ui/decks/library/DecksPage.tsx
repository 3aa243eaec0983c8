// The decks section: the library, or the detail of the deck opened from it, with the dialogs
// that create, edit and delete decks and subject areas.
import { FolderPlus, Plus } from 'lucide-react';
import { useCallback, useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { DeckDetail } from '../detail/DeckDetail';
import { CreateDeckDialog } from '../dialogs/CreateDeckDialog';
import { DeleteDeckDialog } from '../dialogs/DeleteDeckDialog';
import { DeleteSubjectAreaDialog } from '../dialogs/DeleteSubjectAreaDialog';
import { EditDeckDialog } from '../dialogs/EditDeckDialog';
import { SubjectAreaDialog } from '../dialogs/SubjectAreaDialog';
import { useDecks, useSubjectAreas } from '../hooks';
import type { Deck, SubjectArea, UpdateDeckInput } from '../model';
import { DeckLibrary } from './DeckLibrary';

interface AreaDialogState {
  open: boolean;
  area: SubjectArea | null;
}

export function DecksPage() {
  const { t } = useI18n();
  const decksState = useDecks();
  const areasState = useSubjectAreas();
  const { decks } = decksState;
  const { subjectAreas } = areasState;

  const [createOpen, setCreateOpen] = useState(false);
  const [editing, setEditing] = useState<Deck | null>(null);
  const [opened, setOpened] = useState<Deck | null>(null);
  const [deckToDelete, setDeckToDelete] = useState<Deck | null>(null);
  const [deckBusy, setDeckBusy] = useState(false);
  const [areaDialog, setAreaDialog] = useState<AreaDialogState>({ open: false, area: null });
  const [areaToDelete, setAreaToDelete] = useState<SubjectArea | null>(null);
  const [areaBusy, setAreaBusy] = useState(false);
  const [areaDeleteError, setAreaDeleteError] = useState<string | null>(null);

  const updateDeck = useCallback(
    async (input: UpdateDeckInput, coverFile: File | null, removeCover: boolean) => {
      if (!editing) return;
      const fresh = await decksState.updateDeck(editing.id, input, coverFile, removeCover);
      setOpened((current) => (current?.id === fresh.id ? fresh : current));
    },
    [decksState, editing],
  );

  const confirmDeleteDeck = async () => {
    if (!deckToDelete) return;
    setDeckBusy(true);
    try {
      await decksState.deleteDeck(deckToDelete.id);
      await areasState.refresh();
      setDeckToDelete(null);
    } catch (error) {
      console.error(error);
    } finally {
      setDeckBusy(false);
    }
  };

  const deleteArea = async (withContents: boolean) => {
    if (!areaToDelete) return;
    const contained = decks.filter((deck) => deck.subjectAreaId === areaToDelete.id);
    setAreaBusy(true);
    setAreaDeleteError(null);
    try {
      if (withContents) {
        for (const deck of contained) await decksState.deleteDeck(deck.id);
      }
      await areasState.deleteSubjectArea(areaToDelete.id);
      await decksState.refresh();
      setAreaToDelete(null);
    } catch (error) {
      console.error(error);
      setAreaDeleteError(
        t(
          withContents
            ? 'decks.subjectAreas.errors.deleteContents'
            : 'decks.subjectAreas.errors.delete',
        ),
      );
      await Promise.allSettled([decksState.refresh(), areasState.refresh()]);
    } finally {
      setAreaBusy(false);
    }
  };

  // The hooks restore the order and set their error themselves; the page does not wait. Kept
  // the same across renders, as every deck card holds them.
  const { moveDeck: storeDeckMove } = decksState;
  const { moveSubjectArea: storeAreaMove } = areasState;
  const moveDeck = useCallback(
    (deckId: string, areaId: string | null, index: number) => {
      storeDeckMove(deckId, areaId, index).catch(() => undefined);
    },
    [storeDeckMove],
  );
  const moveArea = useCallback(
    (areaId: string, index: number) => {
      storeAreaMove(areaId, index).catch(() => undefined);
    },
    [storeAreaMove],
  );
  const editArea = useCallback((area: SubjectArea) => setAreaDialog({ open: true, area }), []);
  const askDeleteArea = useCallback((area: SubjectArea) => {
    setAreaDeleteError(null);
    setAreaToDelete(area);
  }, []);

  const editDialog = (
    <EditDeckDialog
      open={editing !== null}
      deck={editing}
      subjectAreas={subjectAreas}
      onClose={() => setEditing(null)}
      onUpdate={updateDeck}
    />
  );

  if (opened) {
    return (
      <>
        <DeckDetail
          deck={opened}
          decks={decks}
          onBack={() => {
            setOpened(null);
            void decksState.refresh();
          }}
          onDecksChanged={decksState.refresh}
        />
        {editDialog}
      </>
    );
  }

  const banner = areaDeleteError ?? decksState.error ?? areasState.error;
  const areaDecks = areaToDelete
    ? decks.filter((deck) => deck.subjectAreaId === areaToDelete.id)
    : [];

  return (
    <div className="flex flex-col gap-6">
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div className="flex flex-col gap-1">
          <h2 className="text-2xl font-bold">{t('decks.subjectAreas.pageTitle')}</h2>
          <p className="text-sm text-muted-foreground">{t('decks.subjectAreas.pageSubtitle')}</p>
        </div>
        <div className="flex gap-2">
          <Button
            variant="outline"
            size="lg"
            onClick={() => setAreaDialog({ open: true, area: null })}
          >
            <FolderPlus />
            {t('decks.subjectAreas.newArea')}
          </Button>
          <Button size="lg" onClick={() => setCreateOpen(true)}>
            <Plus />
            {t('decks.page.newDeck')}
          </Button>
        </div>
      </header>
      {banner && (
        <div
          role="alert"
          className="rounded-xl border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm text-destructive"
        >
          {banner}
        </div>
      )}
      <DeckLibrary
        decks={decks}
        subjectAreas={subjectAreas}
        loading={decksState.loading || areasState.loading}
        onCreate={() => setCreateOpen(true)}
        onOpen={setOpened}
        onEdit={setEditing}
        onDelete={setDeckToDelete}
        onEditSubjectArea={editArea}
        onDeleteSubjectArea={askDeleteArea}
        onMoveDeck={moveDeck}
        onMoveSubjectArea={moveArea}
      />
      <CreateDeckDialog
        open={createOpen}
        subjectAreas={subjectAreas}
        onClose={() => setCreateOpen(false)}
        onCreate={decksState.createDeck}
      />
      {editDialog}
      <SubjectAreaDialog
        open={areaDialog.open}
        area={areaDialog.area}
        onClose={() => setAreaDialog({ open: false, area: null })}
        onSave={(name) =>
          areaDialog.area
            ? areasState.renameSubjectArea(areaDialog.area.id, name)
            : areasState.createSubjectArea(name)
        }
      />
      {deckToDelete && (
        <DeleteDeckDialog
          deck={deckToDelete}
          busy={deckBusy}
          onClose={() => {
            if (!deckBusy) setDeckToDelete(null);
          }}
          onConfirm={() => void confirmDeleteDeck()}
        />
      )}
      {areaToDelete && (
        <DeleteSubjectAreaDialog
          key={areaToDelete.id}
          area={areaToDelete}
          deckCount={areaDecks.length}
          cardCount={areaDecks.reduce((sum, deck) => sum + deck.cardCount, 0)}
          busy={areaBusy}
          onClose={() => {
            if (!areaBusy) setAreaToDelete(null);
          }}
          onDeleteOnlyArea={() => void deleteArea(false)}
          onDeleteWithContents={() => void deleteArea(true)}
        />
      )}
    </div>
  );
}
