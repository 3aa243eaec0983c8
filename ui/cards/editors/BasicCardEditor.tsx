// The editor of the one-card text notes (basic and typed recall): question and answer, each a
// markdown field with images, and the card as the study view shows it.
import { Eye } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { CardMedia } from '../cardRepository';
import { MarkdownContent, MarkdownTextarea } from '../markdown';
import { ImagePicker } from '../media/ImagePicker';
import { MediaGallery } from '../media/MediaImage';
import { PendingImageList } from '../media/PendingImage';
import type { CardEditorProps } from './editorProps';
import { FieldLabel, SectionHeader, PreviewSection } from './previewParts';

export interface SideEditorProps {
  label: string;
  value: string;
  placeholder: string;
  accent?: boolean;
  autoFocus?: boolean;
  existing: readonly CardMedia[];
  pending: readonly File[];
  onChange: (text: string) => void;
  onFilesAdded: (files: File[]) => void;
  onExistingRemoved: (media: CardMedia) => void;
  onPendingRemoved: (position: number) => void;
}

export function SideEditor({
  label,
  value,
  placeholder,
  accent = false,
  autoFocus = false,
  existing,
  pending,
  onChange,
  onFilesAdded,
  onExistingRemoved,
  onPendingRemoved,
}: SideEditorProps) {
  return (
    <section aria-label={label} className="flex min-w-0 flex-col gap-3 rounded-2xl border p-4">
      <FieldLabel accent={accent}>{label}</FieldLabel>
      <MarkdownTextarea
        value={value}
        onChange={onChange}
        rows={6}
        placeholder={placeholder}
        autoFocus={autoFocus}
      />
      <ImagePicker
        label={label}
        existing={existing}
        pending={pending}
        onFilesAdded={onFilesAdded}
        onExistingRemoved={onExistingRemoved}
        onPendingRemoved={onPendingRemoved}
      />
    </section>
  );
}

/** The two sides with their stored and picked images, as the editor holds them. */
export type BasicCardPreviewProps = Pick<
  CardEditorProps,
  'front' | 'back' | 'existingFront' | 'existingBack' | 'pendingFront' | 'pendingBack'
>;

export function BasicCardPreview({
  front,
  back,
  existingFront,
  existingBack,
  pendingFront,
  pendingBack,
}: BasicCardPreviewProps) {
  const { t } = useI18n();
  const [answerShown, setAnswerShown] = useState(false);
  useEffect(() => {
    setAnswerShown(false);
  }, [front, back, existingFront, existingBack, pendingFront, pendingBack]);

  const question = (
    <PreviewSection label={t('cardEditor.question')} className="flex-[2] items-center text-center">
      <MarkdownContent content={front} />
      <MediaGallery media={existingFront} />
      <PendingImageList files={pendingFront} />
    </PreviewSection>
  );

  return (
    <div className="flex flex-col gap-4">
      <SectionHeader
        title={t('cardEditor.previewTitle')}
        subtitle={t('cardEditor.previewSubtitle')}
      >
        {answerShown && (
          <Button type="button" variant="outline" onClick={() => setAnswerShown(false)}>
            {t('cardEditor.viewQuestionAgain')}
          </Button>
        )}
      </SectionHeader>
      <div className="flex flex-col rounded-2xl border bg-card">
        {question}
        {answerShown && (
          <PreviewSection
            label={t('cardEditor.answer')}
            accent
            className="flex-[3] items-center border-t text-center"
          >
            <MarkdownContent content={back} />
            <MediaGallery media={existingBack} />
            <PendingImageList files={pendingBack} />
          </PreviewSection>
        )}
      </div>
      {!answerShown && (
        <Button type="button" size="lg" onClick={() => setAnswerShown(true)}>
          <Eye data-icon="inline-start" />
          {t('cardEditor.showAnswer')}
        </Button>
      )}
    </div>
  );
}

export function BasicCardEditor(props: CardEditorProps) {
  const { t } = useI18n();
  if (props.mode === 'preview') {
    return (
      <BasicCardPreview
        front={props.front}
        back={props.back}
        existingFront={props.existingFront}
        existingBack={props.existingBack}
        pendingFront={props.pendingFront}
        pendingBack={props.pendingBack}
      />
    );
  }
  return (
    <div className="grid gap-4 xl:grid-cols-2">
      <SideEditor
        label={t('cardEditor.question')}
        value={props.front}
        placeholder={t('cardEditor.questionPlaceholder')}
        autoFocus
        existing={props.existingFront}
        pending={props.pendingFront}
        onChange={props.onFrontChange}
        onFilesAdded={props.onFrontFilesAdded}
        onExistingRemoved={props.onExistingRemoved}
        onPendingRemoved={props.onFrontPendingRemoved}
      />
      <SideEditor
        label={t('cardEditor.answer')}
        value={props.back}
        placeholder={t('cardEditor.answerPlaceholder')}
        accent
        existing={props.existingBack}
        pending={props.pendingBack}
        onChange={props.onBackChange}
        onFilesAdded={props.onBackFilesAdded}
        onExistingRemoved={props.onExistingRemoved}
        onPendingRemoved={props.onBackPendingRemoved}
      />
    </div>
  );
}
