// Which deck the shown card comes from, in a session over several decks.
import { BookOpen } from 'lucide-react';
import { useI18n } from '@/i18n/I18nProvider';

/** The listed name when it is not blank, else the session deck's name for its own cards. */
export function resolveCurrentDeckName(
  cardDeckId: string,
  deckNamesById: Readonly<Record<string, string>> | undefined,
  sessionDeck: { id: string; name: string },
): string | null {
  const listed =
    deckNamesById && Object.hasOwn(deckNamesById, cardDeckId)
      ? deckNamesById[cardDeckId]
      : undefined;
  if (typeof listed === 'string' && listed.trim() !== '') return listed;
  return cardDeckId === sessionDeck.id ? sessionDeck.name : null;
}

export function CurrentDeckLine({ name }: { name: string }) {
  const { t } = useI18n();
  return (
    <p className="flex min-w-0 items-center gap-2 text-sm text-muted-foreground">
      <BookOpen className="size-4 shrink-0" />
      <span className="shrink-0">{t('reviewSession.currentDeck')}:</span>
      <span className="truncate font-medium text-foreground" title={name}>
        {name}
      </span>
    </p>
  );
}
