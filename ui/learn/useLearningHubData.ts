import { useCallback, useEffect, useRef, useState } from 'react';
import { listSubjectAreas } from '@/decks/repository';
import type { SubjectArea } from '@/decks/model';
import {
  loadLearningHubPreferences,
  saveLearningHubPreferences,
  type LearningHubPreferences,
} from './hubPreferences';

export interface LearningHubData {
  subjects: SubjectArea[];
  preferences: LearningHubPreferences | null;
  loading: boolean;
  /** Loading or the last save failed. */
  error: boolean;
  updatePreferences: (preferences: LearningHubPreferences) => void;
}

/**
 * The subject areas and the stored choice. A change shows at once and is written behind the
 * previous write, so writes land in the order of the changes; a failed write keeps the choice
 * in memory and sets `error` until the next change.
 */
export function useLearningHubData(): LearningHubData {
  const [subjects, setSubjects] = useState<SubjectArea[]>([]);
  const [preferences, setPreferences] = useState<LearningHubPreferences | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState(false);
  const lastSave = useRef<Promise<void>>(Promise.resolve());

  useEffect(() => {
    let mounted = true;
    Promise.all([listSubjectAreas(), loadLearningHubPreferences()])
      .then(([areas, stored]) => {
        if (!mounted) return;
        setSubjects(areas);
        setPreferences(stored);
      })
      .catch((caught: unknown) => {
        console.error('[KORVAN Dedod] Lernbereich konnte nicht geladen werden:', caught);
        if (mounted) setError(true);
      })
      .finally(() => {
        if (mounted) setLoading(false);
      });
    return () => {
      mounted = false;
    };
  }, []);

  const updatePreferences = useCallback((next: LearningHubPreferences) => {
    setPreferences(next);
    setError(false);
    // The chain never rejects: each write's failure is handled here.
    lastSave.current = lastSave.current
      .then(() => saveLearningHubPreferences(next))
      .catch((caught: unknown) => {
        console.error('[KORVAN Dedod] Lern-Auswahl konnte nicht gespeichert werden:', caught);
        setError(true);
      });
  }, []);

  return { subjects, preferences, loading, error, updatePreferences };
}
