// Stand-in until the study session lands in study/: the same props, a way back and nothing else.
import { Button } from '@/components/ui/button';
import type { Deck } from '../model';

export type StudyMode = 'scheduled' | 'practice';

export interface StudySessionProps {
  deck: Deck;
  initialMode?: StudyMode;
  onBack: () => void;
}

export function StudySession({ onBack }: StudySessionProps) {
  return (
    <Button variant="ghost" onClick={onBack}>
      ←
    </Button>
  );
}
