// The card editor as the screens mount it: the editors, their markdown view and the image tools
// are a chunk of their own, fetched when a screen that can open the editor mounts. Once loaded
// the dialog stays mounted, so that it opens and closes as it always has.
import { useState } from 'react';
import { onDemand, OnDemandPart } from '@/components/ui/onDemand';
import type { CardEditorDialogProps } from './CardEditorDialog';

const editorDialog = onDemand(() =>
  import('./CardEditorDialog').then((module) => module.CardEditorDialog),
);

export function CardEditorDialogOnDemand(props: CardEditorDialogProps) {
  const [used, setUsed] = useState(props.open);
  if (props.open && !used) setUsed(true);
  return <OnDemandPart part={editorDialog} props={props} wanted={used} ahead />;
}
