import { Table2 } from 'lucide-react';
import { useId, useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { Button } from '@/components/ui/button';
import { emptyMarkdownTable, TABLE_COLUMNS, TABLE_ROWS } from './markdownTables';
import { ToolbarButton, ToolbarPanel } from './ToolbarButton';

export interface TableSize {
  rows: string;
  columns: string;
}

export const INITIAL_TABLE_SIZE: TableSize = {
  rows: String(TABLE_ROWS.initial),
  columns: String(TABLE_COLUMNS.initial),
};

export interface TableMenuProps {
  /** The field texts; the holder keeps them so they survive closing the menu. */
  size: TableSize;
  onSizeChange: (size: TableSize) => void;
  insertBlock: (block: string) => void;
}

/**
 * The table button with its size fields. The fields take the focus; the insertion then uses the
 * selection the text area kept.
 */
export function TableMenu({ size, onSizeChange, insertBlock }: TableMenuProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const rowsId = useId();
  const columnsId = useId();
  const fields = [
    { id: rowsId, key: 'rows', label: t('markdown.rows'), limits: TABLE_ROWS },
    { id: columnsId, key: 'columns', label: t('markdown.columns'), limits: TABLE_COLUMNS },
  ] as const;

  const insert = () => {
    // An empty field reads as 0 and is raised to the smallest size.
    insertBlock(emptyMarkdownTable(Number(size.rows), Number(size.columns)));
    setOpen(false);
  };

  return (
    <div className="relative">
      <ToolbarButton label={t('markdown.table')} expanded={open} onClick={() => setOpen(!open)}>
        <Table2 />
      </ToolbarButton>
      {open && (
        <ToolbarPanel
          label={t('markdown.table')}
          className="right-0 left-auto flex w-56 flex-col gap-2"
        >
          <p className="px-1 text-sm font-semibold">{t('markdown.table')}</p>
          <div className="grid grid-cols-2 gap-2">
            {fields.map((field) => (
              <label
                key={field.key}
                htmlFor={field.id}
                className="flex flex-col gap-1 text-xs text-muted-foreground"
              >
                {field.label}
                <input
                  id={field.id}
                  type="number"
                  min={field.limits.min}
                  max={field.limits.max}
                  value={size[field.key]}
                  onChange={(event) => onSizeChange({ ...size, [field.key]: event.target.value })}
                  className="h-8 rounded-lg border bg-background px-2 text-sm text-foreground"
                />
              </label>
            ))}
          </div>
          <Button type="button" size="sm" onClick={insert}>
            {t('markdown.table')}
          </Button>
        </ToolbarPanel>
      )}
    </div>
  );
}
